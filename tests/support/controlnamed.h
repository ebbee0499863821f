#pragma once
// Screens keep their controls private; tests find them by objectName, the
// name the screens' templates and layouts rely on as well.
#include <QLatin1String>
#include <QWidget>

// The control of `window` named `objectName`; a missing one ends the test
// run with its name rather than a crash somewhere later.
template <typename T>
T *ControlNamed(QWidget *window, const char *objectName) {
  T *control = window->findChild<T *>(QLatin1String(objectName));
  if (!control) qFatal("no control named %s", objectName);
  return control;
}
