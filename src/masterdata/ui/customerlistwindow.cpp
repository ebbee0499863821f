/*
 * Sets up the customer list as a MasterListWindow over CustomerKind with its captions and command
 * names. OpenDialog runs a modal CustomerEditDialog on this window's list, in new or change mode,
 * with the default category passed in.
 */
#include "masterdata/ui/customerlistwindow.h"

#include "masterdata/ui/customereditdialog.h"

CustomerListWindow::CustomerListWindow(QWidget *parent)
    : MasterListWindow(CustomerKind(),
                       {QStringLiteral("TForm_AA_Company"), QStringLiteral("客户目录"), QStringLiteral("客户分类"),
                        QStringLiteral("N5"), QString(), QStringLiteral("N4"), QStringLiteral("更新客户类别"), 50},
                       parent) {}

void CustomerListWindow::OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) {
  CustomerEditDialog dialog(List(), this);
  dialog.SetChangeMode(change);
  dialog.DefaultTypeId = defaultTypeId;
  dialog.DefaultTypeName = defaultTypeName;
  dialog.exec();
}
