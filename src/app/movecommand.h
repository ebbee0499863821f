#pragma once
// The command-line job for scripts that move a desk's data file up to the
// server named in config.ini:
//
//   hotelreceipt --move-to-server <datafile> [--config <config.ini>]
//
// Without --config, the config.ini of the program folder is read. Prints
// what was moved and checked (or why nothing was) and returns the exit code:
// 0 moved, 1 not moved, 2 wrong arguments.
#include <QStringList>

inline constexpr char kMoveToServerSwitch[] = "--move-to-server";

// True when the arguments (argv without the program) ask for the job.
bool AsksForMoveToServer(int argc, char **argv);

// `arguments` as QCoreApplication::arguments() gives them; `programFolder`
// is where config.ini is looked for by default.
int RunMoveToServerCommand(const QStringList &arguments, const QString &programFolder);
