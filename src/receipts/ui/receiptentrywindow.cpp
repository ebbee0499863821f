/*
 * Hosts both receipt entry frames in one window and keeps one of them visible under a slim mode
 * bar. Which frame is in use lives only in the frames' hidden state: NoDetailShown reads it,
 * ShownFrame builds on that, and showFrame changes it before it renumbers, lays out and focuses.
 * SwitchMode and CopyFromQuery switch through showFrame and then write the choice with
 * StoreEntryLayout. Closing asks each frame in turn to confirm leaving.
 */
#include "receipts/ui/receiptentrywindow.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "receipts/entrylists.h"
#include "receipts/entryrules.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/singlelineentryframe.h"

ReceiptEntryWindow::ReceiptEntryWindow(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_SS_Sale"));
  setWindowTitle(QStringLiteral("单据录入"));
  setMinimumSize(835, 500);

  modeBar_ = new QWidget(this);
  modeBar_->setObjectName(QStringLiteral("Panel1"));
  switchModeButton_ = new QToolButton(modeBar_);
  switchModeButton_->setObjectName(QStringLiteral("SpeedButton1"));
  switchModeButton_->setAutoRaise(true);
  switchModeButton_->setStyleSheet(QStringLiteral("QToolButton{color:teal;font-weight:bold;}"));
  connect(switchModeButton_, &QToolButton::clicked, this, [this] { SwitchMode(); });

  copyMenu_ = new QMenu(this);
  copyMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  copyReceiptAction_ = copyMenu_->addAction(QStringLiteral("复制单据"));
  copyReceiptAction_->setObjectName(QStringLiteral("N1"));
  connect(copyReceiptAction_, &QAction::triggered, this, [this] { CopyFromQuery(); });

  // Both frames are prepared as a host prepares them: mode, lists, reset, ready.
  detail_ = new DetailEntryFrame(this);
  detail_->SetMode(false, 0);
  detail_->LoadLists();
  detail_->ResetReceipt();
  detail_->SetReady(true);
  // Unlike the detail frame, this one gets no SetReady call; its own ResetReceipt sets ready_ at
  // the end.
  noDetail_ = new SingleLineEntryFrame(this);
  noDetail_->SetMode(false, 0);
  noDetail_->LoadLists();
  noDetail_->ResetReceipt();

  resize(1000, 600);
  showFrame(CurrentSettings().receiptsample, false);
}

// isHidden is read rather than isVisible because it follows the setVisible calls even before the
// window itself is shown, as happens in the constructor.
bool ReceiptEntryWindow::NoDetailShown() const { return !noDetail_->isHidden(); }

EntryFrameBase *ReceiptEntryWindow::ShownFrame() const {
  return NoDetailShown() ? static_cast<EntryFrameBase *>(noDetail_) : static_cast<EntryFrameBase *>(detail_);
}

void ReceiptEntryWindow::showFrame(bool noDetail, bool testNumber) {
  switchModeButton_->setText(noDetail ? QStringLiteral("切换到有明细模式") : QStringLiteral("切换到无明细模式"));
  switchModeButton_->adjustSize();
  detail_->setVisible(!noDetail);
  noDetail_->setVisible(noDetail);
  // ShownFrame reads the visibility set on the two lines above, so they must run first.
  EntryFrameBase *target = ShownFrame();
  // The other frame may have stored a receipt under the number this one
  // still shows.
  if (testNumber) target->RenumberIfTaken();
  CurrentSettings().receiptsample = noDetail;
  placeFrames();
  target->FocusFirstField();
}

void ReceiptEntryWindow::SwitchMode() {
  const bool toNoDetail = !NoDetailShown();
  showFrame(toNoDetail, true);
  // A failed write is not reported: the switch holds for this run.
  StoreEntryLayout(DbConnection(), toNoDetail ? ReceiptLayout::NoDetail : ReceiptLayout::Detail);
}

void ReceiptEntryWindow::CopyFromQuery() {
  const bool toNoDetail = CurrentSession().receiptToCopy.layout == ReceiptLayout::NoDetail;
  if (toNoDetail != NoDetailShown()) {
    showFrame(toNoDetail, false);
    StoreEntryLayout(DbConnection(), toNoDetail ? ReceiptLayout::NoDetail : ReceiptLayout::Detail);
  }
  EntryFrameBase *frame = ShownFrame();
  // ConfirmLeave runs on the frame that will receive the copy; declining it stops the copy, but
  // the switch above stays.
  if (!frame->ConfirmLeave()) return;
  frame->CopyReceipt(CurrentSession().receiptToCopy.saleId);
}

void ReceiptEntryWindow::placeFrames() {
  modeBar_->setGeometry(0, 0, width(), 18);
  switchModeButton_->setGeometry(0, 0, switchModeButton_->sizeHint().width(), 18);
  detail_->setGeometry(0, 18, width(), height() - 18);
  // The no-detail frame keeps a fixed 850 by 497 and is centred across, with a third of the spare
  // height above it: in a 1000 by 600 window it lands at x 75, y 34, and at the 835 minimum width
  // x is -7.
  const int w = 850, h = 497;
  noDetail_->setGeometry((width() - w) / 2, (height() - h) / 3, w, h);
}

void ReceiptEntryWindow::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  placeFrames();
}

void ReceiptEntryWindow::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // The constructor's focus call runs before the window is shown, so it is repeated once here;
  // later shows keep whatever field had focus.
  if (firstShow_) {
    firstShow_ = false;
    ShownFrame()->FocusFirstField();
  }
}

void ReceiptEntryWindow::closeEvent(QCloseEvent *e) {
  // Unsaved work in either frame is offered for saving before the window goes.
  for (EntryFrameBase *f : {ShownFrame(), NoDetailShown() ? static_cast<EntryFrameBase *>(detail_)
                                                          : static_cast<EntryFrameBase *>(noDetail_)}) {
    // The visible frame is asked first, then the hidden one; the first refusal keeps the window
    // open and skips the rest.
    if (!f->ConfirmLeave()) {
      e->ignore();
      return;
    }
  }
  e->accept();
}
