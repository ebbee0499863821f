/*
 * Keeps the registered service in one function-local static pointer, null until
 * SetMainWindowService stores one.
 */
#include "core/mainwindowservice.h"

namespace {
MainWindowService *&current() {
  static MainWindowService *service = nullptr;
  return service;
}
}  // namespace

MainWindowService *CurrentMainWindowService() { return current(); }

void SetMainWindowService(MainWindowService *service) { current() = service; }
