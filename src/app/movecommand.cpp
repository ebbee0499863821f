/*
 * Detects the move switch anywhere in argv and runs the move without a screen. Progress goes to
 * stderr; the result goes to stdout on success and to stderr on failure.
 */
#include "app/movecommand.h"

#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "admin/servermove.h"
#include "data/dbtarget.h"

bool AsksForMoveToServer(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], kMoveToServerSwitch) == 0) return true;
  return false;
}

int RunMoveToServerCommand(const QStringList &arguments, const QString &programFolder) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  QString dataFile;
  QString config = QDir(programFolder).filePath(QStringLiteral("config.ini"));
  for (int i = 1; i < arguments.size(); ++i) {
    const QString &a = arguments[i];
    if (a == QLatin1String(kMoveToServerSwitch) && i + 1 < arguments.size()) {
      dataFile = arguments[++i];
    } else if (a == QLatin1String("--config") && i + 1 < arguments.size()) {
      config = arguments[++i];
    } else {
      dataFile.clear();
      break;
    }
  }
  if (dataFile.isEmpty()) {
    err << "usage: hotelreceipt " << kMoveToServerSwitch << " <datafile> [--config <config.ini>]\n";
    return 2;
  }
  QString error;
  const DatabaseTarget server = ReadDatabaseTarget(config, &error);
  if (!error.isEmpty()) {
    err << config << ": " << error << "\n";
    return 1;
  }
  // Starts at -1 so the first report, even at 0 permille, prints "0%". After that each tenth
  // prints once, up to 100%.
  int shown = -1;
  const MoveReport report = MoveDataFileToServer(dataFile, server, [&](int permille) {
    // A line per tenth, so a log of a long move shows it is going on.
    if (permille / 100 == shown) return;
    shown = permille / 100;
    err << shown * 10 << "%\n";
    err.flush();
  });
  (report.moved ? out : err) << report.message << "\n";
  return report.moved ? 0 : 1;
}
