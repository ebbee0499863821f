#pragma once
// What differs between the master lists that share one list window and one
// dialog (rooms aa_goods, customers aa_company): table, key, category table,
// the data columns in dialog order, the list columns and the search items.
#include <QList>
#include <QString>
#include <QStringList>

#include "data/billnumbering.h"

struct MasterSearchItem {
  QString caption;      // "按房号查询" …
  QStringList columns;  // matched with like '%text%'; empty: "显示全部"
};

struct MasterKind {
  QString table;                  // aa_goods
  QString keyField;               // goodsid
  QString typeTable;              // aa_goodstype
  QString typeKey;                // goodstypeid
  QString typeAlias;              // by_goodstype: the category name in the list query
  BillRule codeRule = RuleRooms;  // NextCode rule for an empty code
  // Data columns in dialog order: tablecode, name, namecode, then the rest.
  // The category stands between namecode and the rest.
  QStringList fields;
  int numberField = -1;  // index in fields of the one number column, -1 none
  bool nameRequired = false;
  QStringList headers;  // list columns: the fields with 类别 after 助记码
  QList<int> widths;
  QList<MasterSearchItem> searches;
  QStringList fuzzyColumns;  // the picker's keyword search

  // List column of a field (the category column shifts the rest by one).
  int ListColumnOfField(int field) const { return field < 3 ? field : field + 1; }
  int CategoryColumn() const { return 3; }
  int ColumnCount() const { return fields.size() + 1; }
  bool IsNumberColumn(int column) const { return numberField >= 0 && column == ListColumnOfField(numberField); }
};

const MasterKind &RoomKind();
const MasterKind &CustomerKind();

// Messages of the master lists and dialogs.
namespace MasterMsg {
inline const QString EmptyCode = QStringLiteral("编号不能为空！");
inline const QString EmptyName = QStringLiteral("名称不能为空！");
inline const QString CodeTaken = QStringLiteral("编号重复！");
inline const QString SaveFailed = QStringLiteral("保存失败！");
inline const QString AskDelete = QStringLiteral("是否确定删除？");
inline const QString DeleteFailed = QStringLiteral("：删除失败！");
inline const QString UpdateFailed = QStringLiteral("：修改失败！");
inline const QString Updated = QStringLiteral("修改成功！");
inline const QString AskSave = QStringLiteral("当前数据已更改，是否保存？");
}  // namespace MasterMsg
