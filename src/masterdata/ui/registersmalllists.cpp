/*
 * Registers the unit, payment method and remark lists as modal commands, and the staff list as a
 * child-window factory.
 */
#include "masterdata/ui/registersmalllists.h"

#include <QTreeWidget>

#include "data/database.h"
#include "masterdata/namecode.h"
#include "masterdata/smalllist.h"
#include "masterdata/ui/smalllistview.h"
#include "masterdata/ui/smalllistwindow.h"
#include "masterdata/ui/stafflistwindow.h"
#include "widgets/commandregistry.h"

namespace {
// Builds an action that constructs Form on the stack over the main window, runs it modally and
// returns false once it closes.
template <class Form>
CommandAction ShowModal() {
  return [](QWidget *mainWindow) {
    Form form(mainWindow);
    form.exec();
    return false;
  };
}
}  // namespace

void RegisterSmallListsScreens() {
  RegisterAction(QStringLiteral("收费单位"), ShowModal<UnitListWindow>());
  RegisterAction(QStringLiteral("收款方式"), ShowModal<PaymentMethodListWindow>());
  RegisterAction(QStringLiteral("收据备注"), ShowModal<RemarkListWindow>());
  RegisterChild(QStringLiteral("员工目录"), [] { return new StaffListWindow; });
}
