/*
 * Declares the room dialog, which adds the room field list and the derived-field rules to
 * MasterEditDialog.
 */
#pragma once
// The room dialog 房间资料.
#include "masterdata/ui/mastereditdialog.h"

class RoomEditDialog : public MasterEditDialog {
  Q_OBJECT
 public:
  explicit RoomEditDialog(MasterListView *list, QWidget *parent = nullptr);

 protected:
  void FieldLeft(int field) override;
};
