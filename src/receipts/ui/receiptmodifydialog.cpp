/*
 * Opens a stored receipt for change in a dialog that holds one entry frame, chosen by the layout
 * argument. The frame is put in modify mode for saleId before ResetReceipt, so the reset fills it
 * from the stored receipt. Its closeHost signal ends the dialog, which is accepted only when the
 * frame reports a save. Execute runs the dialog modally and returns that saved state.
 */
#include "receipts/ui/receiptmodifydialog.h"

#include <QPushButton>

#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/singlelineentryframe.h"

ReceiptModifyDialog::ReceiptModifyDialog(qint64 saleId, ReceiptLayout layout, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form_SS_Edit1"));
  setWindowTitle(QStringLiteral("修改单据"));
  setMinimumSize(835, 500);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

  noDetail_ = layout == ReceiptLayout::NoDetail;
  if (noDetail_)
    frame_ = new SingleLineEntryFrame(this);
  else
    frame_ = new DetailEntryFrame(this);
  // The frames click a focused button on Enter themselves; a dialog's
  // default button would take Enter from the fields.
  for (QPushButton *b : frame_->findChildren<QPushButton *>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  frame_->SetMode(true, saleId);
  frame_->LoadLists();
  frame_->ResetReceipt();
  if (!noDetail_) frame_->SetReady(true);
  // The dialog's result follows the frame's save state, so closing through the frame without
  // saving counts as rejected.
  connect(frame_, &EntryFrameBase::closeHost, this, [this] { Saved() ? accept() : reject(); });
  resize(1000, 600);
  placeFrame();
}

bool ReceiptModifyDialog::Saved() const { return frame_->Saved(); }

bool ReceiptModifyDialog::Execute(QWidget *parent, qint64 saleId, ReceiptLayout layout) {
  ReceiptModifyDialog window(saleId, layout, parent);
  window.setWindowState(Qt::WindowMaximized);
  window.exec();
  return window.Saved();
}

void ReceiptModifyDialog::placeFrame() {
  if (!noDetail_) {
    frame_->setGeometry(rect());
    return;
  }
  // The no-detail frame keeps the size it gave itself; at 850 by 497 in a 1000 by 600 dialog it
  // moves to (75, 34).
  const int w = frame_->width(), h = frame_->height();
  frame_->move((width() - w) / 2, (height() - h) / 3);
}

void ReceiptModifyDialog::resizeEvent(QResizeEvent *e) {
  QDialog::resizeEvent(e);
  placeFrame();
}

void ReceiptModifyDialog::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  placeFrame();
  if (!focused_) {
    focused_ = true;
    frame_->FocusFirstField();  // room box (no-detail) or customer box (detail)
  }
}
