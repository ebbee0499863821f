/*
 * The customer list window, which overrides only the dialog that OpenDialog opens.
 */
#pragma once
// The customer list 客户目录.
#include "masterdata/ui/masterlistwindow.h"

class TForm_AA_Company : public MasterListWindow {
  Q_OBJECT
 public:
  explicit TForm_AA_Company(QWidget *parent = nullptr);

 protected:
  void OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) override;
};
