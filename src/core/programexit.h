#pragma once
// Ending the whole program from inside a dialog (the unlock dialog's Cancel).
// Tests replace the step so that they keep running.
#include <functional>

using ProgramExitHook = std::function<void()>;

// Installs the hook and returns the previous one.
ProgramExitHook SetProgramExitHook(ProgramExitHook hook);
// Runs the hook; by default every event loop is left and the program ends.
void EndProgram();
