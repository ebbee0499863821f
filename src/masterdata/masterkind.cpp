/*
 * Describes the two master lists that share the list window and the dialog, rooms and customers,
 * as MasterKind values. Each one is built by a lambda inside a function-local static, so the first
 * call fills it and every later call returns the same object. Positions matter throughout: fields,
 * headers and widths line up through ListColumnOfField, and fuzzyColumns copies one fixed entry of
 * searches.
 */
#include "masterdata/masterkind.h"

#include "data/billnumbering.h"

const MasterKind &RoomKind() {
  static const MasterKind kind = [] {
    MasterKind k;
    k.table = QStringLiteral("aa_goods");
    k.keyField = QStringLiteral("goodsid");
    k.typeTable = QStringLiteral("aa_goodstype");
    k.typeKey = QStringLiteral("goodstypeid");
    k.typeAlias = QStringLiteral("by_goodstype");
    k.codeRule = RuleRooms;
    k.fields = QStringList{"tablecode", "name", "namecode", "floors", "unit_name", "price", "remark"};
    // Index 5 of fields is price, so ListColumnOfField(5) is 6 and header 单价 becomes the number
    // column.
    k.numberField = 5;
    k.headers = QStringList{"房号", "名称", "助记码", "类别", "楼层", "单位", "单价", "备注"};
    k.widths = {120, 100, 100, 80, 80, 60, 80, 200};
    k.searches = {
        {QStringLiteral("按房号查询"), {"a.tablecode"}},
        {QStringLiteral("按名称查询"), {"a.name", "a.namecode"}},
        {QStringLiteral("按楼层查询"), {"a.floors"}},
        {QStringLiteral("按单位查询"), {"a.unit_name"}},
        {QStringLiteral("按备注查询"), {"a.remark"}},
        {QStringLiteral("模糊查询"), {"a.tablecode", "a.name", "a.namecode", "a.floors", "a.unit_name", "a.remark"}},
        {QStringLiteral("显示全部"), {}}};
    // Item 5 is 模糊查询; reordering searches would change the picker's keyword columns too.
    k.fuzzyColumns = k.searches.at(5).columns;
    return k;
  }();
  return kind;
}

const MasterKind &CustomerKind() {
  static const MasterKind kind = [] {
    MasterKind k;
    k.table = QStringLiteral("aa_company");
    k.keyField = QStringLiteral("companyid");
    k.typeTable = QStringLiteral("aa_companytype");
    k.typeKey = QStringLiteral("companytypeid");
    k.typeAlias = QStringLiteral("by_companytype");
    k.codeRule = RuleCustomers;
    k.fields = QStringList{"tablecode", "name", "namecode", "linkman", "phone", "adr", "idcard", "remark"};
    // Customers have no number column, so numberField stays -1, and their name must not be empty.
    k.nameRequired = true;
    k.headers = QStringList{"编号", "名称", "助记码", "类别", "联系人", "联系电话", "地址", "证件号码", "备注"};
    k.widths = {120, 100, 100, 80, 80, 160, 200, 160, 200};
    k.searches = {{QStringLiteral("按编号查询"), {"a.tablecode"}},
                  {QStringLiteral("按名称查询"), {"a.name", "a.namecode"}},
                  {QStringLiteral("按联系人查询"), {"a.linkman"}},
                  {QStringLiteral("按联系电话查询"), {"a.phone"}},
                  {QStringLiteral("按地址查询"), {"a.adr"}},
                  {QStringLiteral("模糊查询"),
                   {"a.tablecode", "a.name", "a.namecode", "a.linkman", "a.phone", "a.idcard", "a.remark", "a.adr"}},
                  {QStringLiteral("显示全部"), {}}};
    k.fuzzyColumns = k.searches.at(5).columns;
    return k;
  }();
  return kind;
}
