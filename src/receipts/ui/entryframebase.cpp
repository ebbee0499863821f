/*
 * Base for the receipt entry frames: it builds the shared header fields, the amount fields, the
 * bottom button bar and the customer, payment-method and room pick lists, and subclasses add the
 * line area through the overridden hooks (ResetReceipt, Collect, Check, fillFromStored, keyIn,
 * enterIn, leftField, loadLineLists, goodsBox). wireCommon installs one application-wide event
 * filter, removed again in the destructor, that drives list closing, Enter navigation along
 * enterChain_ and field-leave handling. Saving goes SaveReceipt → fieldLeft/amountLeft → Collect →
 * Check → StoreReceipt, then a new snapshot. IsChanged compares a fresh Collect against snapshot_,
 * so every reset, load or save must retake the snapshot.
 */
#include "receipts/ui/entryframebase.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "core/moneytext.h"
#include "core/session.h"
#include "core/systemsettings.h"
#include "data/gridconfig.h"
#include "data/messages.h"
#include "printing/printstyles.h"
#include "printing/ui/printbill.h"
#include "receipts/entrylists.h"
#include "receipts/entryrules.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptload.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/entrywidgets.h"
#include "sms/smsmessage.h"
#include "sms/smssettings.h"
#include "widgets/fieldfit.h"

namespace {
// A maxLength of 0 or less leaves QLineEdit's own default limit in place.
QLineEdit *lineEdit(const QString &name, QWidget *parent, int maxLength = 0) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

// Compares only the values a user types; saleId, billType, opName and the derived totalAmt and
// cnAmt are left out, so recalculated totals alone never count as a change. Lines are compared in
// order, so the same lines reordered count as different.
bool sameReceipt(const Receipt &a, const Receipt &b) {
  auto linesEqual = [](const QVector<ReceiptLine> &x, const QVector<ReceiptLine> &y) {
    if (x.size() != y.size()) return false;
    for (int i = 0; i < x.size(); ++i) {
      const ReceiptLine &l = x[i], &m = y[i];
      if (l.room != m.room || l.inDate != m.inDate || l.outDate != m.outDate || l.qty != m.qty || l.unit != m.unit ||
          l.price != m.price || l.amt != m.amt || l.remark != m.remark)
        return false;
    }
    return true;
  };
  return a.billDate == b.billDate && a.billCode == b.billCode && a.companyName == b.companyName &&
         a.linkman == b.linkman && a.phone == b.phone && a.adr == b.adr && a.idcard == b.idcard &&
         a.zgName == b.zgName && a.kjName == b.kjName && a.skrName == b.skrName && a.skfsName == b.skfsName &&
         a.remark == b.remark && a.otherAmt == b.otherAmt && a.yjAmt == b.yjAmt && a.discAmt == b.discAmt &&
         a.factAmt == b.factAmt && linesEqual(a.lines, b.lines);
}

// Display format of the bill date picker.
const QString kPickerStyle = QStringLiteral("yyyy-MM-dd");

// Function-local static, so the notice exists on first use; it stays empty until
// SetStoredReceiptNotice sets it.
StoredReceiptNotice &storedReceiptNotice() {
  static StoredReceiptNotice notice;
  return notice;
}

// Does nothing while no notice is set.
void tellStored(const QString &text) {
  if (storedReceiptNotice()) storedReceiptNotice()(text);
}
}  // namespace

// Returns the notice it replaces so a caller can put it back later.
StoredReceiptNotice SetStoredReceiptNotice(StoredReceiptNotice notice) {
  StoredReceiptNotice previous = storedReceiptNotice();
  storedReceiptNotice() = std::move(notice);
  return previous;
}

// billType 0 is the detail layout; several fields take different object names per layout, and
// focusCheck finds fields by object name, so these names must match the field names Check reports.
EntryFrameBase::EntryFrameBase(int billType, QWidget *parent) : QWidget(parent), billType_(billType) {
  const bool detail = billType == 0;
  billDateEdit = new QDateEdit(QDate::currentDate(), this);
  billDateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
  billDateEdit->setDisplayFormat(kPickerStyle);
  billDateEdit->setCalendarPopup(true);
  billCodeEdit = lineEdit(QStringLiteral("Edit1"), this);
  operatorEdit = lineEdit(QStringLiteral("EditOP"), this);
  // Filled from the stored operator only, never typed.
  SetFieldReadOnly(operatorEdit, true);

  customerBox = new DropBox(QStringLiteral("BoxCompany"), this);
  customerBox->setToolTip(QStringLiteral("可输入客户编号/名称/助记码等进行快速查找"));
  customerBox->lineEdit()->setPlaceholderText(QStringLiteral("可输入客户编号/名称/助记码等进行快速查找"));
  contactEdit = lineEdit(QStringLiteral("Edit7"), this, 50);
  phoneEdit = lineEdit(QStringLiteral("Edit8"), this, 100);
  addressEdit = lineEdit(QStringLiteral("Edit2"), this, 100);
  idCardEdit_ = lineEdit(detail ? QStringLiteral("Edit4") : QStringLiteral("Edit3"), this, 100);
  supervisorBox = new NameBox(QStringLiteral("BoxZG"), this);
  accountantBox_ = new NameBox(QStringLiteral("BoxKJ"), this);
  payeeBox = new NameBox(QStringLiteral("BoxSKR"), this);
  paymentMethodBox = new DropBox(QStringLiteral("BoxSKFS"), this);
  remarkBox = new NameBox(QStringLiteral("Edit9"), this);

  // Same swap of object names by layout as the identity field above.
  otherChargesEdit = lineEdit(detail ? QStringLiteral("Edit6") : QStringLiteral("Edit13"), this);
  depositEdit = lineEdit(QStringLiteral("Edit11"), this);
  discountEdit = lineEdit(QStringLiteral("Edit12"), this);
  receivableEdit = lineEdit(detail ? QStringLiteral("Edit3") : QStringLiteral("Edit4"), this);
  receivableEdit->setReadOnly(true);
  receivableEdit->setFocusPolicy(Qt::ClickFocus);  // worked out, never typed: Tab passes it
  receivableEdit->setStyleSheet(QStringLiteral("QLineEdit{background:#e0e0e0;font-weight:bold;}"));
  receivedEdit = lineEdit(QStringLiteral("Edit14"), this);
  receivedEdit->setStyleSheet(QStringLiteral("QLineEdit{color:red;font-weight:bold;}"));
  capitalsEdit = lineEdit(detail ? QStringLiteral("Edit5") : QStringLiteral("Edit10"), this);
  capitalsEdit->setStyleSheet(QStringLiteral("QLineEdit{font-weight:bold;font-family:'楷体','KaiTi';}"));
  SetFieldReadOnly(capitalsEdit, true);
  // All money fields are right-aligned, including the read-only receivable.
  for (QLineEdit *e : {otherChargesEdit, depositEdit, discountEdit, receivableEdit, receivedEdit})
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  hintLabel_ = new QLabel(QStringLiteral("*提示：双击实收金额输入框可自动将应收金额输入到实收金额中"), this);
  hintLabel_->setObjectName(QStringLiteral("LB_Hint"));

  // Bottom bar ("Panel8").
  bottomBar_ = new QWidget(this);
  bottomBar_->setObjectName(QStringLiteral("Panel8"));
  auto *bar = new QHBoxLayout(bottomBar_);
  bar->setContentsMargins(4, 2, 4, 2);
  printStyleLabel_ = new QLabel(QStringLiteral("打印样式："), bottomBar_);
  printStyleBox = new QComboBox(bottomBar_);
  printStyleBox->setObjectName(QStringLiteral("BoxPrintStyle"));
  printStyleBox->setMinimumWidth(140);
  reloadListsButton_ = new QToolButton(bottomBar_);
  reloadListsButton_->setObjectName(QStringLiteral("SpeedButton1"));
  reloadListsButton_->setText(QStringLiteral("刷新"));
  reloadListsButton_->setToolTip(QStringLiteral("刷新加载项"));
  previewAfterSaveCheck = new QCheckBox(QStringLiteral("保存单据后直接打印预览"), bottomBar_);
  previewAfterSaveCheck->setObjectName(QStringLiteral("CheckBox1"));
  previewAfterSaveCheck->setToolTip(QStringLiteral("请在工具->我的设置中默认设置"));
  newButton = new QPushButton(QStringLiteral("新单(&N)"), bottomBar_);
  newButton->setObjectName(QStringLiteral("BitBtn4"));
  saveButton = new QPushButton(QStringLiteral("保存新增(&S)"), bottomBar_);
  saveButton->setObjectName(QStringLiteral("BitBtn1"));
  previewButton = new QPushButton(QStringLiteral("打印预览(&O)"), bottomBar_);
  previewButton->setObjectName(QStringLiteral("BitBtn2"));
  cancelButton = new QPushButton(QStringLiteral("取消(&C)"), bottomBar_);
  cancelButton->setObjectName(QStringLiteral("BitBtn3"));
  cancelButton->hide();
  bar->addWidget(printStyleLabel_);
  bar->addWidget(printStyleBox);
  bar->addWidget(reloadListsButton_);
  bar->addWidget(previewAfterSaveCheck);
  bar->addStretch(1);
  bar->addWidget(newButton);
  bar->addWidget(saveButton);
  bar->addWidget(previewButton);
  bar->addWidget(cancelButton);

  // The lists are children of this frame and are positioned by placeUnder in frame coordinates;
  // each column gives data key, caption and width.
  customerList = new PickList(QStringLiteral("CompanyDB"),
                              {{QStringLiteral("tablecode"), QStringLiteral("编号"), 65},
                               {QStringLiteral("name"), QStringLiteral("客户名称"), 170},
                               {QStringLiteral("namecode"), QStringLiteral("助记码"), 70}},
                              this);
  paymentMethodList_ = new PickList(QStringLiteral("ChargetypeDB"),
                                    {{QStringLiteral("name"), QStringLiteral("收款方式"), 220},
                                     {QStringLiteral("namecode"), QStringLiteral("助记码"), 85}},
                                    this);
  roomList = new PickList(QStringLiteral("GoodsDB"),
                          {{QStringLiteral("tablecode"), QStringLiteral("房号"), 100},
                           {QStringLiteral("name"), QStringLiteral("名称"), 105},
                           {QStringLiteral("price"), QStringLiteral("单价"), 100}},
                          this);
}

// Removes the application-wide filter that wireCommon installs.
EntryFrameBase::~EntryFrameBase() { qApp->removeEventFilter(this); }

// Labels are kept by their default caption so captionLabels can later replace their text from the
// stored caption table.
QLabel *EntryFrameBase::addLabel(const QString &defaultCaption, QWidget *parent, bool red) {
  auto *l = new QLabel(defaultCaption + QStringLiteral("："), parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (red) l->setStyleSheet(QStringLiteral("color:red;"));
  labels_.insert(defaultCaption, l);
  return l;
}

void EntryFrameBase::wireCommon() {
  // One application-wide filter sees the keys and focus changes of every
  // control and every mouse button (which closes the shown lists).
  qApp->installEventFilter(this);

  connect(customerBox->lineEdit(), &QLineEdit::textEdited, this, [this] { searchCustomers(false); });
  connect(customerBox, &DropBox::dropDown, this, [this] { searchCustomers(true); });
  connect(paymentMethodBox->lineEdit(), &QLineEdit::textEdited, this, [this] { searchChargeTypes(false); });
  connect(paymentMethodBox, &DropBox::dropDown, this, [this] { searchChargeTypes(true); });
  connect(customerList, &PickList::picked, this, [this] { pickCustomer(); });
  connect(paymentMethodList_, &PickList::picked, this, [this] { pickChargeType(); });

  // The three charge fields recalculate the totals on every keystroke; the received field only
  // refreshes the capitals (receivedChanged).
  for (QLineEdit *e : {otherChargesEdit, depositEdit, discountEdit})
    connect(e, &QLineEdit::textChanged, this, [this] { RecalcTotals(); });
  connect(receivedEdit, &QLineEdit::textChanged, this, [this] { receivedChanged(); });
  // On leaving, a text that is not a number is reset to "0"; see amountLeft.
  for (QLineEdit *e : {otherChargesEdit, depositEdit, discountEdit, receivedEdit})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { amountLeft(e, QStringLiteral("0")); });

  // Ctrl+S saves from any field of the frame; Alt+S is the save button's own.
  auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  save->setObjectName(QStringLiteral("SaveShortcut"));
  save->setContext(Qt::WidgetWithChildrenShortcut);
  connect(save, &QShortcut::activated, this, [this] { SaveReceipt(); });
  // These fields get select-all when reached by Enter (focusField) instead of a cursor at the end.
  setSelectOnEntry({otherChargesEdit, depositEdit, discountEdit, receivedEdit});

  connect(reloadListsButton_, &QToolButton::clicked, this, [this] { LoadLists(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveReceipt(); });
  connect(previewButton, &QPushButton::clicked, this, [this] { PrintPreview(); });
  connect(newButton, &QPushButton::clicked, this, [this] { NewReceipt(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { emit closeHost(); });
}

// The id is kept only in modify mode; 0 means the receipt is not stored yet.
void EntryFrameBase::SetMode(bool modify, qint64 saleId) {
  modify_ = modify;
  saleId_ = modify ? saleId : 0;
}

// Whether the operator is among the payees decides the default payee in resetCommonNew.
void EntryFrameBase::LoadLists() {
  supervisorBox->setNames(StaffNamesOfType(QStringLiteral("主管")));
  accountantBox_->setNames(StaffNamesOfType(QStringLiteral("会计")));
  const QStringList payees = StaffNamesOfType(QStringLiteral("收款人"));
  payeeBox->setNames(payees);
  payeeIsOperator_ = payees.contains(CurrentSession().operatorName);
  const QStringList remarks = RemarkNames();
  remarkBox->setNames(remarks);
  loadLineLists(UnitNames(), remarks);
  // The print style list is rebuilt while keeping the chosen style by text; findText gives -1 when
  // it is gone and qMax turns that into the first style.
  const QString keep = printStyleBox->currentText();
  printStyleBox->clear();
  for (const StyleRow &s : LoadPrintStyles()) printStyleBox->addItem(s.stylename, s.recId);
  if (printStyleBox->count() > 0) printStyleBox->setCurrentIndex(qMax(0, printStyleBox->findText(keep)));
}

// Each label gets the stored caption for its default caption.
void EntryFrameBase::captionLabels() {
  const QList<LabelCaption> captions = ReceiptLabelCaptions();
  for (auto it = labels_.begin(); it != labels_.end(); ++it) it.value()->setText(LabelCaptionText(captions, it.key()));
}

// With editbillcode off the bill code is grey and read-only; with selectphone on, the phone field
// and its label are red.
void EntryFrameBase::applySwitchColours() {
  billCodeEdit->setStyleSheet(CurrentSettings().editbillcode ? QString() : QStringLiteral("QLineEdit{color:grey;}"));
  SetFieldReadOnly(billCodeEdit, !CurrentSettings().editbillcode);
  phoneEdit->setStyleSheet(CurrentSettings().selectphone ? QStringLiteral("QLineEdit{color:red;}") : QString());
  if (QLabel *l = labels_.value(QStringLiteral("联系电话")))
    l->setStyleSheet(CurrentSettings().selectphone ? QStringLiteral("color:red;") : QString());
}

// Modify mode hides the new, preview and print-style controls and shows cancel, which closes the
// host instead.
void EntryFrameBase::applyModeToBar() {
  printStyleLabel_->setVisible(!modify_);
  printStyleBox->setVisible(!modify_);
  reloadListsButton_->setVisible(!modify_);
  previewAfterSaveCheck->setVisible(!modify_);
  newButton->setVisible(!modify_);
  previewButton->setVisible(!modify_);
  cancelButton->setVisible(modify_);
  saveButton->setText(modify_ ? QStringLiteral("保存修改(&S)") : QStringLiteral("保存新增(&S)"));
  if (modeTitleLabel) modeTitleLabel->setText(modify_ ? QStringLiteral("修改单据") : QStringLiteral("单据录入"));
}

// An invalid stored date leaves the picker's current date.
void EntryFrameBase::showCommon(const Receipt &r) {
  if (r.billDate.isValid()) billDateEdit->setDate(r.billDate);
  billCodeEdit->setText(r.billCode);
  operatorEdit->setText(r.opName);
  customerBox->setText(r.companyName);
  contactEdit->setText(r.linkman);
  phoneEdit->setText(r.phone);
  addressEdit->setText(r.adr);
  idCardEdit_->setText(r.idcard);
  supervisorBox->setText(r.zgName);
  accountantBox_->setText(r.kjName);
  payeeBox->setText(r.skrName);
  paymentMethodBox->setText(r.skfsName);
  remarkBox->setText(r.remark);
  otherChargesEdit->setText(r.otherAmt);
  depositEdit->setText(r.yjAmt);
  discountEdit->setText(r.discAmt);
  receivableEdit->setText(r.totalAmt);
  receivedEdit->setText(r.factAmt);
  capitalsEdit->setText(r.cnAmt);
}

// Mirror of showCommon; the id and bill type come from the frame, not from fields.
void EntryFrameBase::collectCommon(Receipt *r) const {
  r->saleId = saleId_;
  r->billType = billType_;
  r->billDate = billDateEdit->date();
  r->billCode = billCodeEdit->text();
  r->opName = operatorEdit->text();
  r->companyName = customerBox->text();
  r->linkman = contactEdit->text();
  r->phone = phoneEdit->text();
  r->adr = addressEdit->text();
  r->idcard = idCardEdit_->text();
  r->zgName = supervisorBox->text();
  r->kjName = accountantBox_->text();
  r->skrName = payeeBox->text();
  r->skfsName = paymentMethodBox->text();
  r->remark = remarkBox->text();
  r->otherAmt = otherChargesEdit->text();
  r->yjAmt = depositEdit->text();
  r->discAmt = discountEdit->text();
  r->totalAmt = receivableEdit->text();
  r->factAmt = receivedEdit->text();
  r->cnAmt = capitalsEdit->text();
}

// Supervisor and accountant are filled only when exactly one name exists. The payee is the
// operator when the operator is a payee, else the first payee, else empty. Save is re-enabled
// because a stored new receipt disables it.
void EntryFrameBase::resetCommonNew() {
  saleId_ = 0;
  billNumber_.clear();
  const Receipt fresh = FreshReceipt(billType_);
  showCommon(fresh);
  auto single = [](NameBox *box) { box->setText(box->count() == 1 ? box->itemText(0) : QString()); };
  single(supervisorBox);
  single(accountantBox_);
  if (payeeIsOperator_)
    payeeBox->setText(CurrentSession().operatorName);
  else
    payeeBox->setText(payeeBox->count() > 0 ? payeeBox->itemText(0) : QString());
  saveButton->setEnabled(true);
  previewAfterSaveCheck->setChecked(CurrentSession().printAfterSave);
}

// Only an unsaved new receipt whose shown number is already used gets the next number. IsChanged
// is read before the number changes: with no edits the whole snapshot is retaken, so the
// renumbering alone is not a change; with edits only the snapshot's code follows, so the edits
// still count.
void EntryFrameBase::RenumberIfTaken() {
  if (!SaveEnabled() || modify_ || !BillCodeTaken(billCodeEdit->text())) return;
  const bool unchanged = !IsChanged();
  billCodeEdit->setText(NextCode(RuleReceipts));
  if (unchanged)
    takeSnapshot();
  else
    snapshot_.billCode = billCodeEdit->text();
}

void EntryFrameBase::takeSnapshot() { snapshot_ = Collect(); }

bool EntryFrameBase::SaveEnabled() const { return saveButton->isEnabled(); }

// Always false once a new receipt is stored, since saving disables the save button.
bool EntryFrameBase::IsChanged() const { return SaveEnabled() && !sameReceipt(Collect(), snapshot_); }

// Yes leaves only if the save succeeds; Cancel (the default branch) stays on the receipt.
bool EntryFrameBase::ConfirmLeave() {
  if (!IsChanged()) return true;
  switch (AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"))) {
    case MsgAnswer::Yes:
      return SaveReceipt();
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

// Puts the cursor at the end without selecting, also inside an editable combo box.
void EntryFrameBase::focusEnd(QWidget *w) {
  if (!w) return;
  w->setFocus(Qt::OtherFocusReason);
  if (auto *e = qobject_cast<QLineEdit *>(w)) e->end(false);
  if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit()) c->lineEdit()->end(false);
}

// Fields registered by setSelectOnEntry get all their text selected; every other widget goes
// through focusEnd.
void EntryFrameBase::focusField(QWidget *w) {
  auto *e = qobject_cast<QLineEdit *>(w);
  if (!e || !selectOnEntry_.contains(e)) {
    focusEnd(w);
    return;
  }
  e->setFocus(Qt::TabFocusReason);
  e->selectAll();
}

// ResetReceipt runs as for a new receipt and the mode is restored afterwards. The reset receipt is
// the base that CopyStoredReceipt fills; ready_ is false while it is shown so receivedChanged does
// not rewrite the capitals during the fill.
void EntryFrameBase::CopyReceipt(qint64 saleId) {
  const bool wasModify = modify_;
  modify_ = false;
  ResetReceipt();
  modify_ = wasModify;
  Receipt r = Collect();
  if (CopyStoredReceipt(saleId, &r)) {
    const bool ready = ready_;
    ready_ = false;
    fillFromStored(r, true);
    ready_ = ready;
  }
  focusEnd(customerBox);
}

// Finds the field by the object name given in the check result.
void EntryFrameBase::focusCheck(const ReceiptCheck &c) { focusEnd(findChild<QWidget *>(c.field)); }

// Returns true only when the receipt was stored.
bool EntryFrameBase::SaveReceipt() {
  if (!saveButton->isEnabled()) return false;
  // What leaving the amount fields and the focused field does, in case the
  // save came straight from a field that was never left (Ctrl+S, Alt+S).
  if (QWidget *c = controlOf(QApplication::focusWidget()); c && isAncestorOf(c)) fieldLeft(c);
  for (QLineEdit *e : {otherChargesEdit, depositEdit, discountEdit, receivedEdit}) amountLeft(e, QStringLiteral("0"));
  Receipt r = Collect();
  int lineCount = 0;
  const ReceiptCheck c = Check(r, &lineCount);
  if (!c.ok()) {
    // A stale charge is put right on screen before the message that says so.
    if (c.recalculate) focusCheck(c);
    ShowHint(c.message);
    if (!c.recalculate) focusCheck(c);
    return false;
  }
  QString message;
  // A new receipt that failed to store keeps no id, so print preview refuses it.
  if (!StoreReceipt(r, modify_, &message)) {
    if (!modify_) saleId_ = 0;
    ShowHint(message);
    return false;
  }
  if (modify_) {
    saved_ = true;
    takeSnapshot();
    tellStored(QStringLiteral("已修改单据：") + r.billCode);
    emit closeHost();
    return true;
  }
  // Id and number are kept for printing and SMS; with save disabled the frame shows the stored
  // receipt as unchanged until New.
  saleId_ = r.saleId;
  billNumber_ = r.billCode;
  // The store may hand back a different number than the one shown; the message then explains it.
  if (billCodeEdit->text() != r.billCode) billCodeEdit->setText(r.billCode);
  if (!message.isEmpty()) ShowHint(message);  // the number shown was taken
  saveButton->setEnabled(false);
  takeSnapshot();
  tellStored(QStringLiteral("已保存单据：") + r.billCode);
  if (CurrentSmsSettings().sendMoment == SmsSendMoment::AfterSave) QueueReceiptSms(saleId_, billNumber_);
  if (previewAfterSaveCheck->isChecked() && printStyleBox->count() > 0) PrintPreview();
  return true;
}

// Reads the print count before printing; with repeatprint off, a receipt printed once is not
// printed again. The style id is the item data (recId) set in LoadLists.
void EntryFrameBase::PrintPreview() {
  if (saleId_ == 0) {
    ShowHint(QStringLiteral("请先保存新增后再打印预览！"));
    return;
  }
  const int printedBefore = ReceiptPrintCount(saleId_);
  if (!CurrentSettings().repeatprint && printedBefore != 0) return;
  if (printStyleBox->count() == 0) return;
  PrintBill(false, saleId_, billNumber_, printStyleBox->currentData().toInt(), 1, this);
  // Only a print that was recorded sends its SMS.
  if (CurrentSmsSettings().sendMoment == SmsSendMoment::AfterPrint && ReceiptPrintCount(saleId_) > printedBefore)
    QueueReceiptSms(saleId_, billNumber_);
}

// Same reset-as-new pattern as CopyReceipt, after asking whether to save pending changes.
void EntryFrameBase::NewReceipt() {
  if (!ConfirmLeave()) return;
  const bool wasModify = modify_;
  modify_ = false;
  ResetReceipt();
  modify_ = wasModify;
  focusEnd(customerBox);
}

// Maps the inner line edit of an editable combo box, or any child of a spin box, to the control
// itself, so the enter chain and box comparisons see the outer control.
QWidget *EntryFrameBase::controlOf(QObject *o) const {
  auto *w = qobject_cast<QWidget *>(o);
  if (!w) return nullptr;
  if (auto *c = qobject_cast<QComboBox *>(w->parentWidget()); c && c->lineEdit() == w) return c;
  if (auto *s = qobject_cast<QAbstractSpinBox *>(w->parentWidget())) return s;
  return w;
}

// Does nothing when the widget is not in the chain or is its last visible, enabled entry.
void EntryFrameBase::moveFocusOn(QWidget *from) {
  const int i = enterChain_.indexOf(from);
  if (i < 0) return;
  for (int k = i + 1; k < enterChain_.size(); ++k) {
    QWidget *next = enterChain_[k];
    if (next == saveButton && !saveButton->isEnabled()) continue;  // then the print button
    if (!next->isVisible() || !next->isEnabled()) continue;
    focusField(next);
    return;
  }
}

// Width is at least 333; a wider box gets one extra pixel, e.g. a 200-wide box gives 333, a
// 400-wide box gives 401. Height is fixed at 160.
void EntryFrameBase::placeUnder(PickList *list, QWidget *box) {
  const QPoint p = box->mapTo(this, QPoint(0, box->height()));
  const int width = box->width() > 333 ? box->width() + 1 : 333;
  list->setGeometry(p.x(), p.y(), width, 160);
}

void EntryFrameBase::placeChargeList() { placeUnder(paymentMethodList_, paymentMethodBox); }

// The drop-down arrow (toggle) closes an open list; typing always refreshes it. Pages are fetched
// on demand with the text captured at this call, kSearchPageRows rows per page.
void EntryFrameBase::searchCustomers(bool toggle) {
  if (toggle && customerList->isVisible()) {
    customerList->hide();
    return;
  }
  customerList->setPages(
      [text = customerBox->text()](int offset, int limit) { return SearchCustomers(text, offset, limit); },
      kSearchPageRows);
  placeUnder(customerList, customerBox);
  customerList->show();
  customerList->raise();
  if (toggle) focusEnd(customerBox);
}

// Payment methods are loaded in one go, not paged.
void EntryFrameBase::searchChargeTypes(bool toggle) {
  if (toggle && paymentMethodList_->isVisible()) {
    paymentMethodList_->hide();
    return;
  }
  paymentMethodList_->setRows(SearchChargeTypes(paymentMethodBox->text()));
  placeChargeList();
  paymentMethodList_->show();
  paymentMethodList_->raise();
  if (toggle) focusEnd(paymentMethodBox);
}

// An empty list picks nothing and leaves the fields as they are; the subclass is told which case
// happened.
void EntryFrameBase::pickCustomer() {
  const bool empty = customerList->isEmptyList();
  if (!empty) {
    const QVariantMap row = customerList->selectedRow();
    customerBox->setText(row.value(QStringLiteral("name")).toString());
    contactEdit->setText(row.value(QStringLiteral("linkman")).toString());
    phoneEdit->setText(row.value(QStringLiteral("phone")).toString());
    addressEdit->setText(row.value(QStringLiteral("adr")).toString());
    idCardEdit_->setText(row.value(QStringLiteral("idcard")).toString());
  }
  customerList->hide();
  afterCustomerPicked(empty);
}

// Focus moves on to the remark box whether or not a row was picked.
void EntryFrameBase::pickChargeType() {
  if (!paymentMethodList_->isEmptyList())
    paymentMethodBox->setText(paymentMethodList_->selectedRow().value(QStringLiteral("name")).toString());
  paymentMethodList_->hide();
  focusEnd(remarkBox);
}

// Before ready_, and on empty text, the capitals are left untouched.
void EntryFrameBase::receivedChanged() {
  if (!ready_ || receivedEdit->text().isEmpty()) return;
  // A text that is not (yet) a number leaves the capitals as they are.
  double v = 0;
  if (ReadNumber(receivedEdit->text(), &v)) capitalsEdit->setText(AmtToCN(ReceivedAmount(v)));
}

// Besides resetting non-numbers, a received value that ReceivedAmount changes is rewritten in its
// stored form.
void EntryFrameBase::amountLeft(QLineEdit *e, const QString &resetTo) {
  double v = 0;
  if (!ReadNumber(e->text(), &v))
    e->setText(resetTo);
  else if (e == receivedEdit && ReceivedAmount(v) != v)
    e->setText(EditableAmountText(ReceivedAmount(v)));  // shows what the save stores
}

// Leaving the customer or contact field with an empty contact copies the customer name into it,
// then the subclass handles its own fields.
void EntryFrameBase::fieldLeft(QWidget *c) {
  if ((c == customerBox || c == contactEdit) && contactEdit->text().isEmpty() && !customerBox->text().isEmpty())
    contactEdit->setText(customerBox->text());
  leftField(c);
}

// Sees events of every widget in the application; returning false lets normal handling go on.
bool EntryFrameBase::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      // A mouse button anywhere but on a shown list (or on the drop-down
      // arrow of its own focused box) closes the list.
      auto *w = qobject_cast<QWidget *>(watched);
      if (w) {
        // goodsBox comes from the subclass; a null box only disables the own-box exception below.
        const QList<QPair<PickList *, QWidget *>> lists = {
            {customerList, customerBox}, {paymentMethodList_, paymentMethodBox}, {roomList, goodsBox()}};
        for (const auto &p : lists) {
          if (!p.first || !p.first->isVisible()) continue;
          if (p.first == w || p.first->isAncestorOf(w)) continue;
          // A click on the list's own focused box is left alone, so the box's drop-down toggle
          // decides.
          if (p.second && w == p.second && p.second->hasFocus()) continue;
          p.first->hide();
        }
      }
      // Double-click on received copies the receivable amount and is swallowed.
      if (event->type() == QEvent::MouseButtonDblClick && watched == receivedEdit) {
        receivedEdit->setText(receivableEdit->text());
        return true;
      }
      return false;
    }
    // Only controls inside this frame count; focus is never blocked.
    case QEvent::FocusOut: {
      QWidget *c = controlOf(watched);
      if (!c || !isAncestorOf(c)) return false;
      fieldLeft(c);
      return false;
    }
    case QEvent::KeyPress: {
      QWidget *c = controlOf(watched);
      if (!c || !isAncestorOf(c)) return false;
      auto *k = static_cast<QKeyEvent *>(event);
      // Up/Down move the selection of a shown list only when its own box has focus; otherwise the
      // key goes on.
      if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
        const int delta = k->key() == Qt::Key_Down ? 1 : -1;
        if (c == customerBox && customerList->isVisible()) {
          customerList->moveSelection(delta);
          return true;
        }
        if (c == paymentMethodBox && paymentMethodList_->isVisible()) {
          paymentMethodList_->moveSelection(delta);
          return true;
        }
        if (roomList->isVisible() && c == goodsBox()) {
          roomList->moveSelection(delta);
          return true;
        }
        return false;
      }
      // Keys sent to inner children of a non-combo control (such as a spin box's editor) pass
      // through; a combo's inner line edit counts as the combo.
      if (watched != c && qobject_cast<QComboBox *>(c) == nullptr) return false;
      // The subclass sees every key first, then Enter clicks buttons, goes to enterIn, picks from
      // a shown list, or moves along the enter chain, in that order.
      if (keyIn(c, k)) return true;
      if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
      if (auto *b = qobject_cast<QPushButton *>(c)) {
        b->click();
        return true;
      }
      if (enterIn(c)) return true;
      if (c == customerBox && customerList->isVisible()) {
        pickCustomer();
        return true;
      }
      if (c == paymentMethodBox && paymentMethodList_->isVisible()) {
        pickChargeType();
        return true;
      }
      if (enterChain_.contains(c)) {
        moveFocusOn(c);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}
