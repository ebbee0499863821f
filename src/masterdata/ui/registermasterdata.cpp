#include "masterdata/ui/registermasterdata.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "data/sharedm.h"
#include "masterdata/categorystore.h"
#include "masterdata/masterrecord.h"
#include "masterdata/namecode.h"
#include "masterdata/ui/form_aa_company.h"
#include "masterdata/ui/form_aa_company_edit1.h"
#include "masterdata/ui/form_aa_company_select1.h"
#include "masterdata/ui/form_aa_goods.h"
#include "masterdata/ui/form_aa_goods_edit1.h"
#include "masterdata/ui/masterlistview.h"
#include "masterdata/ui/form_aa_tree.h"
#include "masterdata/ui/form_aa_tree_edit1.h"
#include "widgets/commandregistry.h"


void RegisterMasterdataScreens() {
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

  RegisterChild(QStringLiteral("房间目录"), [] { return new TForm_AA_Goods; });
  RegisterChild(QStringLiteral("客户目录"), [] { return new TForm_AA_Company; });
}
