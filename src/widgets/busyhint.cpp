#include "widgets/busyhint.h"

#include <QApplication>

namespace {
// Until the shared busy-hint window installs itself, hints are not shown.
void noHint(bool, const QString &) {}

BusyHintHandler &handler() {
  static BusyHintHandler h = noHint;
  return h;
}
}  // namespace

BusyHintHandler SetBusyHintHandler(BusyHintHandler h) {
  BusyHintHandler old = handler();
  handler() = h ? h : BusyHintHandler(noHint);
  return old;
}

void ShowBusyHint(const QString &text) {
  handler()(true, text);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideBusyHint() { handler()(false, QStringLiteral("正在加载数据，请稍候......")); }
