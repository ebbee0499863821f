#pragma once
// Small factories for the flat tool buttons and menu items of the master-data
// windows; every control carries its objectName.
#include <QAction>
#include <QToolButton>

inline QToolButton *FlatToolButton(QWidget *parent, const char *name, const QString &text) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setMinimumWidth(64);
  return b;
}

inline QAction *MenuItem(QObject *parent, const char *name, const QString &text) {
  auto *a = new QAction(text, parent);
  a->setObjectName(QLatin1String(name));
  return a;
}
