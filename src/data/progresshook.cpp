/*
 * Forwards each progress call to whichever hook SetProgressHook last installed, skipping any
 * member left empty, so callers never check for a window themselves.
 */
#include "data/progresshook.h"

namespace {
// Built on first use, so calls made before any hook is set find only empty members.
ProgressHook &progress() {
  static ProgressHook hook;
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
