#include "masterdata/ui/registermasterdata.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "app/ui/tourregistry.h"
#include "data/sharedm.h"
#include "masterdata/categorystore.h"
#include "masterdata/ui/form_aa_tree.h"
#include "masterdata/ui/form_aa_tree_edit1.h"
#include "shell/ui/commandregistry.h"

namespace {
// A few room categories for the tour, when the table is still empty.
void EnsureSampleRoomCategories() {
  const QString table = QStringLiteral("aa_goodstype");
  const QString key = QStringLiteral("goodstypeid");
  try {
    if (QueryValue(QStringLiteral("select count(*) from aa_goodstype")).toLongLong() > 0) return;
  } catch (const DbError &) {
    return;
  }
  qint64 standard = 0;
  qint64 suite = 0;
  InsertCategory(table, CategoryValues(QStringLiteral("标准间"), -1), QString(), key, -1, &standard);
  InsertCategory(table, CategoryValues(QStringLiteral("豪华间"), -1), QString(), key, -1);
  InsertCategory(table, CategoryValues(QStringLiteral("套房"), -1), QString(), key, -1, &suite);
  for (const char *name : {"单人间", "双人间", "三人间"})
    InsertCategory(table, CategoryValues(QString::fromUtf8(name), standard), QString(), key, standard);
  InsertCategory(table, CategoryValues(QStringLiteral("商务套房"), suite), QString(), key, suite);
  InsertCategory(table, CategoryValues(QStringLiteral("家庭套房"), suite), QString(), key, suite);
}
}  // namespace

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

  RegisterTourShot(QStringLiteral("51_category_tree"), []() -> QWidget * {
    EnsureSampleRoomCategories();
    auto *window = new TForm_AA_Tree(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"),
                                     QStringLiteral("房间分类"));
    window->show();  // loads the tree
    window->TreeView1->expandAll();
    if (QTreeWidgetItem *first = window->TreeView1->topLevelItem(0)) window->TreeView1->setCurrentItem(first);
    return window;
  });
  RegisterTourShot(QStringLiteral("51_category_edit"), []() -> QWidget * {
    auto *dialog = new TForm_AA_Tree_Edit1;
    dialog->State.EditMode = CategoryEdit::NewChild;
    dialog->State.TableName = QStringLiteral("aa_goodstype");
    dialog->State.KeyField = QStringLiteral("goodstypeid");
    dialog->Edit1->setText(QStringLiteral("大床房"));
    return dialog;
  });
}
