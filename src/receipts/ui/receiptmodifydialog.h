#pragma once
// ReceiptModifyDialog "修改单据": a stored receipt in modify mode, in the entry
// frame of its kind. The frame closes the window after a save or on
// "取消(&C)"; Esc closes it too.
#include <QDialog>

#include "core/receiptlayout.h"

class EntryFrameBase;

class ReceiptModifyDialog : public QDialog {
  Q_OBJECT
 public:
  // Detail: the detail frame filling the window; no-detail: the no-detail
  // frame, centred and a third of the spare height from the top.
  ReceiptModifyDialog(qint64 saleId, ReceiptLayout layout, QWidget *parent = nullptr);

  EntryFrameBase *Frame() const { return frame_; }
  bool NoDetail() const { return noDetail_; }
  // Whether the frame saved the receipt.
  bool Saved() const;

  // Shows the window modally, maximized; true when the receipt was saved.
  static bool Execute(QWidget *parent, qint64 saleId, ReceiptLayout layout);

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  void placeFrame();

  EntryFrameBase *frame_ = nullptr;
  bool noDetail_ = false;
  bool focused_ = false;
};
