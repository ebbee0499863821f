/*
 * Registers the 打印配置 action. Its handler runs the style list dialog modally over the main window
 * and then returns false.
 */
#include "printing/ui/registerprinting.h"

#include "core/session.h"
#include "data/database.h"
#include "printing/sampleprint.h"
#include "printing/ui/designcanvas.h"
#include "printing/ui/printbill.h"
#include "printing/ui/printconfig.h"
#include "printing/ui/reportdesigner.h"
#include "printing/ui/reportpreview.h"
#include "widgets/commandregistry.h"

void RegisterPrintingScreens() {
  RegisterAction(QStringLiteral("打印配置"), [](QWidget *mainWindow) {
    PrintStyleListDialog window(mainWindow);
    window.exec();
    return false;
  });
}
