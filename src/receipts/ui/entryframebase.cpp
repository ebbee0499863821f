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

#include "core/systemsettings.h"
#include "core/session.h"
#include "data/messages.h"
#include "printing/printstyles.h"
#include "printing/ui/printbill.h"
#include "receipts/entrylists.h"
#include "receipts/entryrules.h"
#include "receipts/receiptcalc.h"
#include "receipts/receipthooks.h"
#include "receipts/receiptload.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/entrywidgets.h"
#include "data/gridconfig.h"
#include "widgets/fieldfit.h"

namespace {
QLineEdit *lineEdit(const QString &name, QWidget *parent, int maxLength = 0) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

bool sameReceipt(const Receipt &a, const Receipt &b) {
  auto linesEqual = [](const QVector<ReceiptLine> &x, const QVector<ReceiptLine> &y) {
    if (x.size() != y.size()) return false;
    for (int i = 0; i < x.size(); ++i) {
      const ReceiptLine &l = x[i], &m = y[i];
      if (l.room != m.room || l.inDate != m.inDate || l.outDate != m.outDate || l.qty != m.qty ||
          l.unit != m.unit || l.price != m.price || l.amt != m.amt || l.remark != m.remark)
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

const QString kPickerStyle = QStringLiteral("yyyy-MM-dd");

StoredReceiptNotice &storedReceiptNotice() {
  static StoredReceiptNotice notice;
  return notice;
}

void tellStored(const QString &text) {
  if (storedReceiptNotice()) storedReceiptNotice()(text);
}
}  // namespace

StoredReceiptNotice SetStoredReceiptNotice(StoredReceiptNotice notice) {
  StoredReceiptNotice previous = storedReceiptNotice();
  storedReceiptNotice() = std::move(notice);
  return previous;
}

EntryFrameBase::EntryFrameBase(int billType, QWidget *parent) : QWidget(parent), billType_(billType) {
  const bool detail = billType == 0;
  DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setDisplayFormat(kPickerStyle);
  DateTimePicker1->setCalendarPopup(true);
  Edit1 = lineEdit(QStringLiteral("Edit1"), this);
  EditOP = lineEdit(QStringLiteral("EditOP"), this);
  SetFieldReadOnly(EditOP, true);

  BoxCompany = new DropBox(QStringLiteral("BoxCompany"), this);
  BoxCompany->setToolTip(QStringLiteral("可输入客户编号/名称/助记码等进行快速查找"));
  BoxCompany->lineEdit()->setPlaceholderText(QStringLiteral("可输入客户编号/名称/助记码等进行快速查找"));
  Edit7 = lineEdit(QStringLiteral("Edit7"), this, 50);
  Edit8 = lineEdit(QStringLiteral("Edit8"), this, 100);
  Edit2 = lineEdit(QStringLiteral("Edit2"), this, 100);
  edIdcard = lineEdit(detail ? QStringLiteral("Edit4") : QStringLiteral("Edit3"), this, 100);
  BoxZG = new NameBox(QStringLiteral("BoxZG"), this);
  BoxKJ = new NameBox(QStringLiteral("BoxKJ"), this);
  BoxSKR = new NameBox(QStringLiteral("BoxSKR"), this);
  BoxSKFS = new DropBox(QStringLiteral("BoxSKFS"), this);
  Edit9 = new NameBox(QStringLiteral("Edit9"), this);

  edOther = lineEdit(detail ? QStringLiteral("Edit6") : QStringLiteral("Edit13"), this);
  Edit11 = lineEdit(QStringLiteral("Edit11"), this);
  Edit12 = lineEdit(QStringLiteral("Edit12"), this);
  edReceivable = lineEdit(detail ? QStringLiteral("Edit3") : QStringLiteral("Edit4"), this);
  edReceivable->setReadOnly(true);
  edReceivable->setFocusPolicy(Qt::ClickFocus);  // worked out, never typed: Tab passes it
  edReceivable->setStyleSheet(QStringLiteral("QLineEdit{background:#e0e0e0;font-weight:bold;}"));
  Edit14 = lineEdit(QStringLiteral("Edit14"), this);
  Edit14->setStyleSheet(QStringLiteral("QLineEdit{color:red;font-weight:bold;}"));
  edCapitals = lineEdit(detail ? QStringLiteral("Edit5") : QStringLiteral("Edit10"), this);
  edCapitals->setStyleSheet(QStringLiteral("QLineEdit{font-weight:bold;font-family:'楷体','KaiTi';}"));
  SetFieldReadOnly(edCapitals, true);
  LB_Hint = new QLabel(QStringLiteral("*提示：双击实收金额输入框可自动将应收金额输入到实收金额中"), this);
  LB_Hint->setObjectName(QStringLiteral("LB_Hint"));

  // Bottom bar (Panel8).
  BottomBar = new QWidget(this);
  BottomBar->setObjectName(QStringLiteral("Panel8"));
  auto *bar = new QHBoxLayout(BottomBar);
  bar->setContentsMargins(4, 2, 4, 2);
  LabelPrintStyle = new QLabel(QStringLiteral("打印样式："), BottomBar);
  BoxPrintStyle = new QComboBox(BottomBar);
  BoxPrintStyle->setObjectName(QStringLiteral("BoxPrintStyle"));
  BoxPrintStyle->setMinimumWidth(140);
  SpeedButton1 = new QToolButton(BottomBar);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("刷新"));
  SpeedButton1->setToolTip(QStringLiteral("刷新加载项"));
  CheckBox1 = new QCheckBox(QStringLiteral("保存单据后直接打印预览"), BottomBar);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setToolTip(QStringLiteral("请在工具->我的设置中默认设置"));
  BitBtn4 = new QPushButton(QStringLiteral("新单(&N)"), BottomBar);
  BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
  BitBtn1 = new QPushButton(QStringLiteral("保存新增(&S)"), BottomBar);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("打印预览(&O)"), BottomBar);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("取消(&C)"), BottomBar);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->hide();
  bar->addWidget(LabelPrintStyle);
  bar->addWidget(BoxPrintStyle);
  bar->addWidget(SpeedButton1);
  bar->addWidget(CheckBox1);
  bar->addStretch(1);
  bar->addWidget(BitBtn4);
  bar->addWidget(BitBtn1);
  bar->addWidget(BitBtn2);
  bar->addWidget(BitBtn3);

  CompanyDB = new PickList(QStringLiteral("CompanyDB"),
                           {{QStringLiteral("tablecode"), QStringLiteral("编号"), 65},
                            {QStringLiteral("name"), QStringLiteral("客户名称"), 170},
                            {QStringLiteral("namecode"), QStringLiteral("助记码"), 70}},
                           this);
  ChargetypeDB = new PickList(QStringLiteral("ChargetypeDB"),
                              {{QStringLiteral("name"), QStringLiteral("收款方式"), 220},
                               {QStringLiteral("namecode"), QStringLiteral("助记码"), 85}},
                              this);
  GoodsDB = new PickList(QStringLiteral("GoodsDB"),
                         {{QStringLiteral("tablecode"), QStringLiteral("房号"), 100},
                          {QStringLiteral("name"), QStringLiteral("名称"), 105},
                          {QStringLiteral("price"), QStringLiteral("单价"), 100}},
                         this);
}

EntryFrameBase::~EntryFrameBase() { qApp->removeEventFilter(this); }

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

  connect(BoxCompany->lineEdit(), &QLineEdit::textEdited, this, [this] { searchCustomers(false); });
  connect(BoxCompany, &DropBox::dropDown, this, [this] { searchCustomers(true); });
  connect(BoxSKFS->lineEdit(), &QLineEdit::textEdited, this, [this] { searchChargeTypes(false); });
  connect(BoxSKFS, &DropBox::dropDown, this, [this] { searchChargeTypes(true); });
  connect(CompanyDB, &PickList::picked, this, [this] { pickCustomer(); });
  connect(ChargetypeDB, &PickList::picked, this, [this] { pickChargeType(); });

  for (QLineEdit *e : {edOther, Edit11, Edit12})
    connect(e, &QLineEdit::textChanged, this, [this] { RecalcTotals(); });
  connect(Edit14, &QLineEdit::textChanged, this, [this] { receivedChanged(); });
  for (QLineEdit *e : {edOther, Edit11, Edit12, Edit14})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { amountLeft(e, QStringLiteral("0")); });

  // Ctrl+S saves from any field of the frame; Alt+S is the save button's own.
  auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  save->setObjectName(QStringLiteral("SaveShortcut"));
  save->setContext(Qt::WidgetWithChildrenShortcut);
  connect(save, &QShortcut::activated, this, [this] { SaveReceipt(); });
  setSelectOnEntry({edOther, Edit11, Edit12, Edit14});

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { LoadLists(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { SaveReceipt(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { PrintPreview(); });
  connect(BitBtn4, &QPushButton::clicked, this, [this] { NewReceipt(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { emit closeHost(); });
}

void EntryFrameBase::SetMode(bool modify, qint64 saleId) {
  modify_ = modify;
  saleId_ = modify ? saleId : 0;
}

void EntryFrameBase::LoadLists() {
  BoxZG->setNames(StaffNamesOfType(QStringLiteral("主管")));
  BoxKJ->setNames(StaffNamesOfType(QStringLiteral("会计")));
  const QStringList payees = StaffNamesOfType(QStringLiteral("收款人"));
  BoxSKR->setNames(payees);
  payeeIsOperator_ = payees.contains(CurrentSession().operatorName);
  const QStringList remarks = RemarkNames();
  Edit9->setNames(remarks);
  loadLineLists(UnitNames(), remarks);
  const QString keep = BoxPrintStyle->currentText();
  BoxPrintStyle->clear();
  for (const StyleRow &s : LoadPrintStyles()) BoxPrintStyle->addItem(s.stylename, s.recId);
  if (BoxPrintStyle->count() > 0) BoxPrintStyle->setCurrentIndex(qMax(0, BoxPrintStyle->findText(keep)));
}

void EntryFrameBase::captionLabels() {
  const QList<LabelCaption> captions = ReceiptLabelCaptions();
  for (auto it = labels_.begin(); it != labels_.end(); ++it) it.value()->setText(LabelCaptionText(captions, it.key()));
}

void EntryFrameBase::applySwitchColours() {
  Edit1->setStyleSheet(CurrentSettings().editbillcode ? QString() : QStringLiteral("QLineEdit{color:grey;}"));
  SetFieldReadOnly(Edit1, !CurrentSettings().editbillcode);
  Edit8->setStyleSheet(CurrentSettings().selectphone ? QStringLiteral("QLineEdit{color:red;}") : QString());
  if (QLabel *l = labels_.value(QStringLiteral("联系电话")))
    l->setStyleSheet(CurrentSettings().selectphone ? QStringLiteral("color:red;") : QString());
}

void EntryFrameBase::applyModeToBar() {
  LabelPrintStyle->setVisible(!modify_);
  BoxPrintStyle->setVisible(!modify_);
  SpeedButton1->setVisible(!modify_);
  CheckBox1->setVisible(!modify_);
  BitBtn4->setVisible(!modify_);
  BitBtn2->setVisible(!modify_);
  BitBtn3->setVisible(modify_);
  BitBtn1->setText(modify_ ? QStringLiteral("保存修改(&S)") : QStringLiteral("保存新增(&S)"));
  if (Label25) Label25->setText(modify_ ? QStringLiteral("修改单据") : QStringLiteral("单据录入"));
}

void EntryFrameBase::showCommon(const Receipt &r) {
  if (r.billDate.isValid()) DateTimePicker1->setDate(r.billDate);
  Edit1->setText(r.billCode);
  EditOP->setText(r.opName);
  BoxCompany->setText(r.companyName);
  Edit7->setText(r.linkman);
  Edit8->setText(r.phone);
  Edit2->setText(r.adr);
  edIdcard->setText(r.idcard);
  BoxZG->setText(r.zgName);
  BoxKJ->setText(r.kjName);
  BoxSKR->setText(r.skrName);
  BoxSKFS->setText(r.skfsName);
  Edit9->setText(r.remark);
  edOther->setText(r.otherAmt);
  Edit11->setText(r.yjAmt);
  Edit12->setText(r.discAmt);
  edReceivable->setText(r.totalAmt);
  Edit14->setText(r.factAmt);
  edCapitals->setText(r.cnAmt);
}

void EntryFrameBase::collectCommon(Receipt *r) const {
  r->saleId = saleId_;
  r->billType = billType_;
  r->billDate = DateTimePicker1->date();
  r->billCode = Edit1->text();
  r->opName = EditOP->text();
  r->companyName = BoxCompany->text();
  r->linkman = Edit7->text();
  r->phone = Edit8->text();
  r->adr = Edit2->text();
  r->idcard = edIdcard->text();
  r->zgName = BoxZG->text();
  r->kjName = BoxKJ->text();
  r->skrName = BoxSKR->text();
  r->skfsName = BoxSKFS->text();
  r->remark = Edit9->text();
  r->otherAmt = edOther->text();
  r->yjAmt = Edit11->text();
  r->discAmt = Edit12->text();
  r->totalAmt = edReceivable->text();
  r->factAmt = Edit14->text();
  r->cnAmt = edCapitals->text();
}

void EntryFrameBase::resetCommonNew() {
  saleId_ = 0;
  billNumber_.clear();
  const Receipt fresh = FreshReceipt(billType_);
  showCommon(fresh);
  auto single = [](NameBox *box) { box->setText(box->count() == 1 ? box->itemText(0) : QString()); };
  single(BoxZG);
  single(BoxKJ);
  if (payeeIsOperator_)
    BoxSKR->setText(CurrentSession().operatorName);
  else
    BoxSKR->setText(BoxSKR->count() > 0 ? BoxSKR->itemText(0) : QString());
  BitBtn1->setEnabled(true);
  CheckBox1->setChecked(CurrentSession().printAfterSave);
}

void EntryFrameBase::RenumberIfTaken() {
  if (!SaveEnabled() || modify_ || !BillCodeTaken(Edit1->text())) return;
  const bool unchanged = !IsChanged();
  Edit1->setText(NextCode(4));
  if (unchanged) takeSnapshot();
  else snapshot_.billCode = Edit1->text();
}

void EntryFrameBase::takeSnapshot() { snapshot_ = Collect(); }

bool EntryFrameBase::SaveEnabled() const { return BitBtn1->isEnabled(); }

bool EntryFrameBase::IsChanged() const { return SaveEnabled() && !sameReceipt(Collect(), snapshot_); }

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

void EntryFrameBase::focusEnd(QWidget *w) {
  if (!w) return;
  w->setFocus(Qt::OtherFocusReason);
  if (auto *e = qobject_cast<QLineEdit *>(w)) e->end(false);
  if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit()) c->lineEdit()->end(false);
}

void EntryFrameBase::focusField(QWidget *w) {
  auto *e = qobject_cast<QLineEdit *>(w);
  if (!e || !selectOnEntry_.contains(e)) {
    focusEnd(w);
    return;
  }
  e->setFocus(Qt::TabFocusReason);
  e->selectAll();
}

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
  focusEnd(BoxCompany);
}

void EntryFrameBase::focusCheck(const ReceiptCheck &c) { focusEnd(findChild<QWidget *>(c.field)); }

bool EntryFrameBase::SaveReceipt() {
  if (!BitBtn1->isEnabled()) return false;
  // What leaving the amount fields and the focused field does, in case the
  // save came straight from a field that was never left (Ctrl+S, Alt+S).
  if (QWidget *c = controlOf(QApplication::focusWidget()); c && isAncestorOf(c)) fieldLeft(c);
  for (QLineEdit *e : {edOther, Edit11, Edit12, Edit14}) amountLeft(e, QStringLiteral("0"));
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
  saleId_ = r.saleId;
  billNumber_ = r.billCode;
  if (Edit1->text() != r.billCode) Edit1->setText(r.billCode);
  if (!message.isEmpty()) ShowHint(message);  // the number shown was taken
  BitBtn1->setEnabled(false);
  takeSnapshot();
  tellStored(QStringLiteral("已保存单据：") + r.billCode);
  if (SmsSendType == 1) QueueReceiptSms(saleId_, billNumber_);
  if (CheckBox1->isChecked() && BoxPrintStyle->count() > 0) PrintPreview();
  return true;
}

void EntryFrameBase::PrintPreview() {
  if (saleId_ == 0) {
    ShowHint(QStringLiteral("请先保存新增后再打印预览！"));
    return;
  }
  const int printedBefore = ReceiptPrintCount(saleId_);
  if (!CurrentSettings().repeatprint && printedBefore != 0) return;
  if (BoxPrintStyle->count() == 0) return;
  PrintBill(false, saleId_, billNumber_, BoxPrintStyle->currentData().toInt(), 1, this);
  // Only a print that was recorded sends its SMS.
  if (SmsSendType == 2 && ReceiptPrintCount(saleId_) > printedBefore) QueueReceiptSms(saleId_, billNumber_);
}

void EntryFrameBase::NewReceipt() {
  if (!ConfirmLeave()) return;
  const bool wasModify = modify_;
  modify_ = false;
  ResetReceipt();
  modify_ = wasModify;
  focusEnd(BoxCompany);
}

QWidget *EntryFrameBase::controlOf(QObject *o) const {
  auto *w = qobject_cast<QWidget *>(o);
  if (!w) return nullptr;
  if (auto *c = qobject_cast<QComboBox *>(w->parentWidget()); c && c->lineEdit() == w) return c;
  if (auto *s = qobject_cast<QAbstractSpinBox *>(w->parentWidget())) return s;
  return w;
}

void EntryFrameBase::moveFocusOn(QWidget *from) {
  const int i = enterChain_.indexOf(from);
  if (i < 0) return;
  for (int k = i + 1; k < enterChain_.size(); ++k) {
    QWidget *next = enterChain_[k];
    if (next == BitBtn1 && !BitBtn1->isEnabled()) continue;  // then the print button
    if (!next->isVisible() || !next->isEnabled()) continue;
    focusField(next);
    return;
  }
}

void EntryFrameBase::placeUnder(PickList *list, QWidget *box) {
  const QPoint p = box->mapTo(this, QPoint(0, box->height()));
  const int width = box->width() > 333 ? box->width() + 1 : 333;
  list->setGeometry(p.x(), p.y(), width, 160);
}

void EntryFrameBase::placeChargeList() { placeUnder(ChargetypeDB, BoxSKFS); }

void EntryFrameBase::searchCustomers(bool toggle) {
  if (toggle && CompanyDB->isVisible()) {
    CompanyDB->hide();
    return;
  }
  CompanyDB->setPages(
      [text = BoxCompany->text()](int offset, int limit) { return SearchCustomers(text, offset, limit); },
      kSearchPageRows);
  placeUnder(CompanyDB, BoxCompany);
  CompanyDB->show();
  CompanyDB->raise();
  if (toggle) focusEnd(BoxCompany);
}

void EntryFrameBase::searchChargeTypes(bool toggle) {
  if (toggle && ChargetypeDB->isVisible()) {
    ChargetypeDB->hide();
    return;
  }
  ChargetypeDB->setRows(SearchChargeTypes(BoxSKFS->text()));
  placeChargeList();
  ChargetypeDB->show();
  ChargetypeDB->raise();
  if (toggle) focusEnd(BoxSKFS);
}

void EntryFrameBase::pickCustomer() {
  const bool empty = CompanyDB->isEmptyList();
  if (!empty) {
    const QVariantMap row = CompanyDB->selectedRow();
    BoxCompany->setText(row.value(QStringLiteral("name")).toString());
    Edit7->setText(row.value(QStringLiteral("linkman")).toString());
    Edit8->setText(row.value(QStringLiteral("phone")).toString());
    Edit2->setText(row.value(QStringLiteral("adr")).toString());
    edIdcard->setText(row.value(QStringLiteral("idcard")).toString());
  }
  CompanyDB->hide();
  afterCustomerPicked(empty);
}

void EntryFrameBase::pickChargeType() {
  if (!ChargetypeDB->isEmptyList())
    BoxSKFS->setText(ChargetypeDB->selectedRow().value(QStringLiteral("name")).toString());
  ChargetypeDB->hide();
  focusEnd(Edit9);
}

void EntryFrameBase::receivedChanged() {
  if (!ready_ || Edit14->text().isEmpty()) return;
  // A text that is not (yet) a number leaves the capitals as they are.
  double v = 0;
  if (ReadNumber(Edit14->text(), &v)) edCapitals->setText(AmtToCN(ReceivedAmount(v)));
}

void EntryFrameBase::amountLeft(QLineEdit *e, const QString &resetTo) {
  double v = 0;
  if (!ReadNumber(e->text(), &v))
    e->setText(resetTo);
  else if (e == Edit14 && ReceivedAmount(v) != v)
    e->setText(StoredAmountText(ReceivedAmount(v)));  // shows what the save stores
}

void EntryFrameBase::fieldLeft(QWidget *c) {
  if ((c == BoxCompany || c == Edit7) && Edit7->text().isEmpty() && !BoxCompany->text().isEmpty())
    Edit7->setText(BoxCompany->text());
  leftField(c);
}

bool EntryFrameBase::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      // A mouse button anywhere but on a shown list (or on the drop-down
      // arrow of its own focused box) closes the list.
      auto *w = qobject_cast<QWidget *>(watched);
      if (w) {
        const QList<QPair<PickList *, QWidget *>> lists = {
            {CompanyDB, BoxCompany}, {ChargetypeDB, BoxSKFS}, {GoodsDB, goodsBox()}};
        for (const auto &p : lists) {
          if (!p.first || !p.first->isVisible()) continue;
          if (p.first == w || p.first->isAncestorOf(w)) continue;
          if (p.second && w == p.second && p.second->hasFocus()) continue;
          p.first->hide();
        }
      }
      if (event->type() == QEvent::MouseButtonDblClick && watched == Edit14) {
        Edit14->setText(edReceivable->text());
        return true;
      }
      return false;
    }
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
      if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
        const int delta = k->key() == Qt::Key_Down ? 1 : -1;
        if (c == BoxCompany && CompanyDB->isVisible()) {
          CompanyDB->moveSelection(delta);
          return true;
        }
        if (c == BoxSKFS && ChargetypeDB->isVisible()) {
          ChargetypeDB->moveSelection(delta);
          return true;
        }
        if (GoodsDB->isVisible() && c == goodsBox()) {
          GoodsDB->moveSelection(delta);
          return true;
        }
        return false;
      }
      if (watched != c && qobject_cast<QComboBox *>(c) == nullptr) return false;
      if (keyIn(c, k)) return true;
      if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
      if (auto *b = qobject_cast<QPushButton *>(c)) {
        b->click();
        return true;
      }
      if (enterIn(c)) return true;
      if (c == BoxCompany && CompanyDB->isVisible()) {
        pickCustomer();
        return true;
      }
      if (c == BoxSKFS && ChargetypeDB->isVisible()) {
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
