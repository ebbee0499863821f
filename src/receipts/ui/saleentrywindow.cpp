/*
 * Builds the sale entry window: an 18-pixel bar with the mode button above two entry frames, of
 * which showFrame leaves one visible. The frame in use is derived from noDetail_'s hidden state,
 * so every method that needs it goes through NoDetailShown or ShownFrame. A switch, whether from
 * the button or from a copy whose billType calls for the other frame, updates
 * CurrentSettings().receiptsample. It also writes cfgvalues 1 or 0 to the xt_accountset row whose
 * accountsetid is 4.
 */
#include "receipts/ui/saleentrywindow.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "core/systemsettings.h"
#include "data/sharedm.h"
#include "receipts/entrylists.h"
#include "receipts/entryrules.h"
#include "core/session.h"
#include "receipts/receipthooks.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/nodetailentryframe.h"

TForm_SS_Sale::TForm_SS_Sale(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_SS_Sale"));
  setWindowTitle(QStringLiteral("单据录入"));
  setMinimumSize(835, 500);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  SpeedButton1 = new QToolButton(Panel1);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setStyleSheet(QStringLiteral("QToolButton{color:teal;font-weight:bold;}"));
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SwitchMode(); });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N1 = PopupMenu1->addAction(QStringLiteral("复制单据"));
  N1->setObjectName(QStringLiteral("N1"));
  connect(N1, &QAction::triggered, this, [this] { CopyFromQuery(); });

  // Both frames are prepared as a host prepares them: mode, lists, reset, ready.
  detail_ = new TFrame_SS_Sale_ShowDetail1(this);
  detail_->SetMode(false, 0);
  detail_->LoadLists();
  detail_->ResetReceipt();
  detail_->SetReady(true);
  noDetail_ = new TFrame_SS_Sale_HideDetail1(this);
  noDetail_->SetMode(false, 0);
  noDetail_->LoadLists();
  noDetail_->ResetReceipt();

  resize(1000, 600);
  showFrame(CurrentSettings().receiptsample, false);
}

// isHidden follows setVisible(false) even while the whole window is not yet shown, a case that
// isVisible cannot tell apart.
bool TForm_SS_Sale::NoDetailShown() const { return !noDetail_->isHidden(); }

EntryFrameBase *TForm_SS_Sale::ShownFrame() const {
  return NoDetailShown() ? static_cast<EntryFrameBase *>(noDetail_) : static_cast<EntryFrameBase *>(detail_);
}

void TForm_SS_Sale::showFrame(bool noDetail, bool testNumber) {
  SpeedButton1->setText(noDetail ? QStringLiteral("切换到有明细模式") : QStringLiteral("切换到无明细模式"));
  SpeedButton1->adjustSize();
  detail_->setVisible(!noDetail);
  noDetail_->setVisible(noDetail);
  // Visibility is switched first because ShownFrame reads it to find the target.
  EntryFrameBase *target = ShownFrame();
  // The other frame may have stored a receipt under the number this one
  // still shows.
  if (testNumber) target->RenumberIfTaken();
  CurrentSettings().receiptsample = noDetail;
  placeFrames();
  target->FocusFirstField();
}

void TForm_SS_Sale::SwitchMode() {
  // toNoDetail is the opposite of what is shown now; passing true makes the incoming frame check
  // its number.
  const bool toNoDetail = !NoDetailShown();
  showFrame(toNoDetail, true);
  // A failed write is not reported: the switch holds for this run.
  ExecUpdate(QStringLiteral("xt_accountset"), toNoDetail ? QStringLiteral("cfgvalues=1") : QStringLiteral("cfgvalues=0"),
             QStringLiteral("accountsetid=4"));
}

void TForm_SS_Sale::CopyFromQuery() {
  // Any nonzero billType selects the no-detail frame and zero the detail frame; the stored switch
  // is rewritten only when the frame actually changes.
  const bool toNoDetail = CurrentSession().receiptToCopy.billType != 0;
  if (toNoDetail != NoDetailShown()) {
    showFrame(toNoDetail, false);
    ExecUpdate(QStringLiteral("xt_accountset"),
               toNoDetail ? QStringLiteral("cfgvalues=1") : QStringLiteral("cfgvalues=0"),
               QStringLiteral("accountsetid=4"));
  }
  EntryFrameBase *frame = ShownFrame();
  // If the operator declines to leave the current receipt, the copy stops, though the frame switch
  // above has already happened.
  if (!frame->ConfirmLeave()) return;
  frame->CopyReceipt(CurrentSession().receiptToCopy.saleId);
}

void TForm_SS_Sale::placeFrames() {
  Panel1->setGeometry(0, 0, width(), 18);
  SpeedButton1->setGeometry(0, 0, SpeedButton1->sizeHint().width(), 18);
  detail_->setGeometry(0, 18, width(), height() - 18);
  const int w = 850, h = 497;
  // A 1000 by 600 window puts the 850 by 497 frame at (75, 34): 150/2 across and 103/3, truncated,
  // down.
  noDetail_->setGeometry((width() - w) / 2, (height() - h) / 3, w, h);
}

void TForm_SS_Sale::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  placeFrames();
}

void TForm_SS_Sale::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Runs once, because the focus given in the constructor came before the window was visible.
  if (firstShow_) {
    firstShow_ = false;
    ShownFrame()->FocusFirstField();
  }
}

void TForm_SS_Sale::closeEvent(QCloseEvent *e) {
  // Unsaved work in either frame is offered for saving before the window goes.
  for (EntryFrameBase *f : {ShownFrame(), NoDetailShown() ? static_cast<EntryFrameBase *>(detail_)
                                                         : static_cast<EntryFrameBase *>(noDetail_)}) {
    // Both frames are asked in turn, the visible one first; one refusal ignores the close and
    // leaves the rest unasked.
    if (!f->ConfirmLeave()) {
      e->ignore();
      return;
    }
  }
  e->accept();
}
