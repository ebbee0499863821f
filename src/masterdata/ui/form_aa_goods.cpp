/*
 * Sets up the room list 房间目录 as a MasterListWindow over RoomKind with its captions and command
 * names. OpenDialog runs TForm_AA_Goods_Edit1 modally on ListView1 in new or change mode, passing
 * the default category.
 */
#include "masterdata/ui/form_aa_goods.h"

#include "masterdata/ui/form_aa_goods_edit1.h"

TForm_AA_Goods::TForm_AA_Goods(QWidget *parent)
    : MasterListWindow(RoomKind(),
                       {QStringLiteral("TForm_AA_Goods"), QStringLiteral("房间目录"), QStringLiteral("房间分类"),
                        QStringLiteral("N4"), QStringLiteral("复制商品"), QStringLiteral("N1"),
                        QStringLiteral("更新商品类别"), 105},
                       parent) {}

void TForm_AA_Goods::OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) {
  TForm_AA_Goods_Edit1 dialog(ListView1, this);
  dialog.SetChangeMode(change);
  dialog.DefaultTypeId = defaultTypeId;
  dialog.DefaultTypeName = defaultTypeName;
  dialog.exec();
}
