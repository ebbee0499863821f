/*
 * Defines the customer dialog through MasterEditDialog: the object name, caption, size, eight
 * labelled line edits and a hint for empty codes on new entries. FieldLeft runs when focus leaves
 * a field. It fills an empty 助记码 from the name with MakeNameCode, and copies the name into an
 * empty 联系人, which only happens when the name is not empty.
 */
#include "masterdata/ui/customereditdialog.h"

#include "masterdata/namecode.h"

namespace {
// The indexes of the first four entries in the constructor's field list, in that order.
enum { Code, Name, NameCode, Linkman };
}

CustomerEditDialog::CustomerEditDialog(MasterListView *list, QWidget *parent)
    : MasterEditDialog(CustomerKind(), QStringLiteral("TForm_AA_Company_Edit1"), QStringLiteral("客户资料"),
                       QSize(347, 535),
                       {{QStringLiteral("Edit6"), QStringLiteral("编号："), 50},
                        {QStringLiteral("Edit1"), QStringLiteral("名称："), 100},
                        {QStringLiteral("Edit2"), QStringLiteral("助记码："), 100},
                        {QStringLiteral("Edit3"), QStringLiteral("联系人："), 50},
                        {QStringLiteral("Edit4"), QStringLiteral("联系电话："), 100},
                        {QStringLiteral("Edit5"), QStringLiteral("地址："), 100},
                        {QStringLiteral("Edit7"), QStringLiteral("证件号码："), 100},
                        {QStringLiteral("Edit8"), QStringLiteral("备注："), 100}},
                       QStringLiteral("新增时编号为空系统自动编号"), list, parent) {}

void CustomerEditDialog::FieldLeft(int field) {
  switch (field) {
    case Name:
      // Example: leaving 名称 as "王五" with 助记码 and 联系人 both empty fills 助记码 from MakeNameCode("王五")
      // and sets 联系人 to "王五".
      if (FieldText(NameCode).isEmpty()) SetFieldText(NameCode, MakeNameCode(FieldText(Name)));
      if (FieldText(Linkman).isEmpty() && !FieldText(Name).isEmpty()) SetFieldText(Linkman, FieldText(Name));
      break;
    case NameCode:
      if (FieldText(NameCode).isEmpty() && !FieldText(Name).isEmpty())
        SetFieldText(NameCode, MakeNameCode(FieldText(Name)));
      break;
    case Linkman:
      if (FieldText(Linkman).isEmpty() && !FieldText(Name).isEmpty()) SetFieldText(Linkman, FieldText(Name));
      break;
    default:
      break;
  }
}
