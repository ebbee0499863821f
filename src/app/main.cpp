#include <QApplication>
#include <QCoreApplication>

#include "app/movecommand.h"
#include "app/programfolders.h"
#include "app/ui/startup.h"

int main(int argc, char **argv) {
  // Scripts move a data file up to the server without a screen.
  if (AsksForMoveToServer(argc, argv)) {
    QCoreApplication app(argc, argv);
    return RunMoveToServerCommand(app.arguments(),
                                  FindProgramFolders(QCoreApplication::applicationDirPath()).dataFolder);
  }
  QApplication app(argc, argv);
  return RunProgram(app);
}
