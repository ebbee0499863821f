/*
 * The customer dialog, which fills blank fields from the name when focus leaves a field.
 */
#pragma once
// The customer dialog 客户资料.
#include "masterdata/ui/mastereditdialog.h"

class CustomerEditDialog : public MasterEditDialog {
  Q_OBJECT
 public:
  explicit CustomerEditDialog(MasterListView *list, QWidget *parent = nullptr);

 protected:
  void FieldLeft(int field) override;
};
