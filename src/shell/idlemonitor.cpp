/*
 * Resets the idle clock on each key, mouse, wheel or touch-start event, seen through a filter on
 * the whole application.
 */
#include "shell/idlemonitor.h"

#include <QCoreApplication>
#include <QEvent>

IdleMonitor::IdleMonitor() {
  clock_.start();
  // When no application exists yet, no filter is installed, and idleMs counts from creation.
  if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(this);
}

IdleMonitor &IdleMonitor::instance() {
  static IdleMonitor *monitor = new IdleMonitor;  // lives as long as the process
  return *monitor;
}

bool IdleMonitor::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
      touch();
      break;
    default:
      break;
  }
  // Returns the base result, so no event is consumed.
  return QObject::eventFilter(watched, event);
}
