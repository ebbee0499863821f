#include "data/progresshook.h"

namespace {
ProgressHook &progress() {
  static ProgressHook hook;
  return hook;
}
BusyHintHook &busy() {
  static BusyHintHook hook;
  return hook;
}
}  // namespace

void SetProgressHook(ProgressHook hook) { progress() = std::move(hook); }

void ProgressStart(int count) {
  if (progress().start) progress().start(count);
}
void ProgressStep() {
  if (progress().step) progress().step();
}
void ProgressText(const QString &text) {
  if (progress().text) progress().text(text);
}
void ProgressFinish() {
  if (progress().finish) progress().finish();
}

void ProgressMoveTo(int done) {
  if (progress().moveTo) progress().moveTo(done);
}

void SetBusyHintHook(BusyHintHook hook) { busy() = std::move(hook); }
void BusyHintShow(const QString &text) {
  if (busy()) busy()(true, text);
}
void BusyHintHide() {
  if (busy()) busy()(false, QString());
}
