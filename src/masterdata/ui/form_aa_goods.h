/*
 * A MasterListWindow subclass whose only own behaviour is its OpenDialog override, which gets a
 * change flag and a default type.
 */
#pragma once
// The room list 房间目录.
#include "masterdata/ui/masterlistwindow.h"

class TForm_AA_Goods : public MasterListWindow {
  Q_OBJECT
 public:
  explicit TForm_AA_Goods(QWidget *parent = nullptr);

 protected:
  void OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) override;
};
