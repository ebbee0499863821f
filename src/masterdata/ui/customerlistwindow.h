/*
 * The customer list window, whose only override is the dialog that OpenDialog runs.
 */
#pragma once
// The customer list 客户目录.
#include "masterdata/ui/masterlistwindow.h"

class CustomerListWindow : public MasterListWindow {
  Q_OBJECT
 public:
  explicit CustomerListWindow(QWidget *parent = nullptr);

 protected:
  void OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) override;
};
