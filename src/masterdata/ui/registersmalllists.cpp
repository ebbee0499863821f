#include "masterdata/ui/registersmalllists.h"

#include <QTreeWidget>

#include "data/sharedm.h"
#include "masterdata/namecode.h"
#include "masterdata/smalllist.h"
#include "masterdata/ui/smalllistform.h"
#include "masterdata/ui/smalllistview.h"
#include "masterdata/ui/staffform.h"
#include "widgets/commandregistry.h"

namespace {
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
  RegisterAction(QStringLiteral("收费单位"), ShowModal<TForm_AA_Unit>());
  RegisterAction(QStringLiteral("收款方式"), ShowModal<TForm_AA_Chargetype>());
  RegisterAction(QStringLiteral("收据备注"), ShowModal<TForm_AA_Remark>());
  RegisterChild(QStringLiteral("员工目录"), [] { return new TForm_AA_Staff; });
}
