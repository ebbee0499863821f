/*
 * Registers the master-data commands. Each category command opens ShowCategoryWindow on its own
 * category table and key column, and each list command registers a factory for the room or
 * customer list window.
 */
#include "masterdata/ui/registermasterdata.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "data/database.h"
#include "masterdata/categorystore.h"
#include "masterdata/masterrecord.h"
#include "masterdata/namecode.h"
#include "masterdata/ui/categoryeditdialog.h"
#include "masterdata/ui/categorywindow.h"
#include "masterdata/ui/customereditdialog.h"
#include "masterdata/ui/customerlistwindow.h"
#include "masterdata/ui/customerpickerdialog.h"
#include "masterdata/ui/masterlistview.h"
#include "masterdata/ui/roomeditdialog.h"
#include "masterdata/ui/roomlistwindow.h"
#include "widgets/commandregistry.h"

void RegisterMasterdataScreens() {
  // Rooms and customers use separate category tables, and the title passed is the command's own
  // name.
  RegisterAction(QStringLiteral("房间分类"), [](QWidget *mainWindow) {
    ShowCategoryWindow(mainWindow, QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"),
                       QStringLiteral("房间分类"));
    return false;
  });
  RegisterAction(QStringLiteral("客户分类"), [](QWidget *mainWindow) {
    ShowCategoryWindow(mainWindow, QStringLiteral("aa_companytype"), QStringLiteral("companytypeid"),
                       QStringLiteral("客户分类"));
    return false;
  });

  // Each factory builds a new window on every call.
  RegisterChild(QStringLiteral("房间目录"), [] { return new RoomListWindow; });
  RegisterChild(QStringLiteral("客户目录"), [] { return new CustomerListWindow; });
}
