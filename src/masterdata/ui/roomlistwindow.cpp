/*
 * Sets up the room list with its fixed object names and captions. It opens a modal RoomEditDialog
 * on the list view, with the default category, whenever a record is added or changed.
 */
#include "masterdata/ui/roomlistwindow.h"

#include "masterdata/ui/roomeditdialog.h"

RoomListWindow::RoomListWindow(QWidget *parent)
    : MasterListWindow(
          RoomKind(),
          {QStringLiteral("TForm_AA_Goods"), QStringLiteral("房间目录"), QStringLiteral("房间分类"),
           QStringLiteral("N4"), QStringLiteral("复制商品"), QStringLiteral("N1"), QStringLiteral("更新商品类别"), 105},
          parent) {}

void RoomListWindow::OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) {
  RoomEditDialog dialog(List(), this);
  dialog.SetChangeMode(change);
  dialog.DefaultTypeId = defaultTypeId;
  dialog.DefaultTypeName = defaultTypeName;
  dialog.exec();
}
