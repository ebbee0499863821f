/*
 * Declares the room list window, which supplies MasterListWindow with its setup and the room
 * dialog.
 */
#pragma once
// The room list 房间目录.
#include "masterdata/ui/masterlistwindow.h"

class RoomListWindow : public MasterListWindow {
  Q_OBJECT
 public:
  explicit RoomListWindow(QWidget *parent = nullptr);

 protected:
  void OpenDialog(bool change, qint64 defaultTypeId, const QString &defaultTypeName) override;
};
