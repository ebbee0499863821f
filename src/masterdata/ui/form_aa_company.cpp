/*
 * Sets up the customer list 客户目录 as a MasterListWindow over CustomerKind. OpenDialog runs
 * TForm_AA_Company_Edit1 modally on ListView1, passing the change flag and the default category.
 */
#include "masterdata/ui/form_aa_company.h"

#include "masterdata/ui/form_aa_company_edit1.h"

TForm_AA_Company::TForm_AA_Company(QWidget *parent)
    : MasterListWindow(CustomerKind(),
                       {QStringLiteral("TForm_AA_Company"), QStringLiteral("客户目录"), QStringLiteral("客户分类"),
                        QStringLiteral("N5"), QString(), QStringLiteral("N4"), QStringLiteral("更新客户类别"), 50},
                       parent) {}

void TForm_AA_Company::OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) {
  TForm_AA_Company_Edit1 dialog(ListView1, this);
  dialog.SetChangeMode(change);
  dialog.DefaultTypeId = defaultTypeId;
  dialog.DefaultTypeName = defaultTypeName;
  dialog.exec();
}
