/*
 * Builds the room dialog from a field list handed to MasterEditDialog. As the user leaves a field,
 * it fills derived fields: the name from the room number, the mnemonic code from the name, and a
 * cleaned price.
 */
#include "masterdata/ui/roomeditdialog.h"

#include <QComboBox>

#include "masterdata/namecode.h"
#include "masterdata/picklists.h"

namespace {
// Positions in the field list passed to the base constructor; Fields.at and FieldText index by
// them, so the order must match that list.
enum { Code, Name, NameCode, Floor, Unit, Price, Remark };
}

RoomEditDialog::RoomEditDialog(MasterListView *list, QWidget *parent)
    : MasterEditDialog(RoomKind(), QStringLiteral("TForm_AA_Goods_Edit1"), QStringLiteral("房间资料"), QSize(347, 478),
                       {{QStringLiteral("Edit1"), QStringLiteral("房号："), 50},
                        {QStringLiteral("Edit5"), QStringLiteral("名称："), 100},
                        {QStringLiteral("Edit2"), QStringLiteral("助记码："), 100},
                        {QStringLiteral("Edit4"), QStringLiteral("楼层："), 100},
                        {QStringLiteral("ComboBox1"), QStringLiteral("单位："), 50, true},
                        {QStringLiteral("Edit3"), QStringLiteral("单价："), 50},
                        {QStringLiteral("Edit6"), QStringLiteral("备注："), 50}},
                       QStringLiteral("新增时房号为空系统自动编号"), list, parent) {
  // Lists the unit names and clears the edit text so the unit starts blank.
  auto *units = qobject_cast<QComboBox *>(Fields.at(Unit));
  units->addItems(UnitNames());
  units->setEditText(QString());
}

void RoomEditDialog::FieldLeft(int field) {
  switch (field) {
    case Code:
      // Leaving the room number with an empty name copies it, e.g. number 301 gives name 301.
      if (FieldText(Name).isEmpty()) SetFieldText(Name, FieldText(Code));
      break;
    case Name:
      if (FieldText(Name).isEmpty() && !FieldText(Code).isEmpty()) SetFieldText(Name, FieldText(Code));
      if (FieldText(NameCode).isEmpty()) SetFieldText(NameCode, MakeNameCode(FieldText(Name)));
      break;
    case NameCode:
      if (FieldText(NameCode).isEmpty() && !FieldText(Name).isEmpty())
        SetFieldText(NameCode, MakeNameCode(FieldText(Name)));
      break;
    case Price:
      // The price is rewritten in place as MasterRecordEdit::CleanNumber returns it.
      SetFieldText(Price, MasterRecordEdit::CleanNumber(FieldText(Price)));
      break;
    default:
      break;
  }
}
