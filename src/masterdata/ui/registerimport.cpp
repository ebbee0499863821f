/*
 * Registers the 数据导入 command, which runs an ImportWizard modally over the main window and returns
 * false once it closes.
 */
#include "masterdata/ui/registerimport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include "core/session.h"
#include "masterdata/ui/importwizard.h"
#include "widgets/commandregistry.h"

void RegisterImportScreens() {
  RegisterAction(QStringLiteral("数据导入"), [](QWidget *mainWindow) {
    ImportWizard wizard(0, mainWindow);
    wizard.exec();
    return false;
  });
}
