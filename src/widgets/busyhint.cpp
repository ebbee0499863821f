/*
 * Keeps one handler for the whole program, which ShowBusyHint and HideBusyHint forward to. It
 * starts as a function that does nothing.
 */
#include "widgets/busyhint.h"

namespace {
void noHint(bool, const QString &) {}

BusyHintHandler &handler() {
  static BusyHintHandler h = noHint;
  return h;
}
}  // namespace

BusyHintHandler SetBusyHintHandler(BusyHintHandler h) {
  BusyHintHandler old = handler();
  // An empty handler is replaced by the no-op, so the forwarders never call an empty
  // std::function.
  handler() = h ? h : BusyHintHandler(noHint);
  return old;
}

void ShowBusyHint(const QString &text) { handler()(true, text); }

void HideBusyHint() { handler()(false, QString()); }
