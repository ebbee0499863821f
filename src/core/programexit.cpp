/*
 * Keeps the exit step in one static hook that defaults to QCoreApplication::exit(0); an empty hook
 * makes EndProgram do nothing.
 */
#include "core/programexit.h"

#include <QCoreApplication>
#include <utility>

namespace {
ProgramExitHook &hook() {
  static ProgramExitHook h = [] { QCoreApplication::exit(0); };
  return h;
}
}  // namespace

ProgramExitHook SetProgramExitHook(ProgramExitHook h) { return std::exchange(hook(), std::move(h)); }

void EndProgram() {
  if (hook()) hook()();
}
