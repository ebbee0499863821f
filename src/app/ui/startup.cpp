#include "app/ui/startup.h"

#include <QDir>
#include <QMessageBox>

#include "app/runtime.h"
#include "app/ui/messageboxes.h"
#include "data/sharedm.h"

int RunProgram(QApplication &app) {
  AppPath = QDir::cleanPath(QCoreApplication::applicationDirPath());
  InstallMessageBoxes();
  QString error;
  if (!ShareDM1().Open(DataFilePath(), &error)) {
    QMessageBox::critical(nullptr, QString::fromUtf8(kAppTitle), error);
    return 1;
  }
  return 0;
}
