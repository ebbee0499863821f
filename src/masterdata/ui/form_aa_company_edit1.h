/*
 * The customer dialog, which reacts when focus leaves its fields through FieldLeft.
 */
#pragma once
// The customer dialog 客户资料.
#include "masterdata/ui/mastereditdialog.h"

class TForm_AA_Company_Edit1 : public MasterEditDialog {
  Q_OBJECT
 public:
  explicit TForm_AA_Company_Edit1(MasterListView *list, QWidget *parent = nullptr);

 protected:
  void FieldLeft(int field) override;
};
