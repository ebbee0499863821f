/*
 * Builds a receipt-shaped entry form whose one line is a room with check-in and check-out times,
 * quantity, unit and price, set among the receipt-wide fields that EntryFrameBase provides.
 * ResetReceipt fills the fields with new-receipt defaults or, in modify mode, from the stored
 * receipt through fillFromStored. Collect turns the fields back into a Receipt with exactly one
 * line. The ready_ flag gates RecalcTotals and DaysToQty, so signals raised while fields are being
 * filled do no work.
 */
#include "receipts/ui/singlelineentryframe.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/moneytext.h"
#include "core/systemsettings.h"
#include "receipts/entrylists.h"
#include "receipts/entryrules.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptload.h"
#include "receipts/ui/entrywidgets.h"
#include "widgets/datetimepickerdialog.h"

namespace {
// Captions for the fields this frame adds are right-aligned beside their field, and red marks the
// room caption; the receipt-wide captions come from the base's addLabel instead.
QLabel *designLabel(const QString &text, QWidget *parent, bool red = false) {
  auto *l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (red) l->setStyleSheet(QStringLiteral("color:red;"));
  return l;
}
}  // namespace

SingleLineEntryFrame::SingleLineEntryFrame(QWidget *parent) : EntryFrameBase(1, parent) {
  setObjectName(QStringLiteral("Frame_SS_Sale_HideDetail1"));
  resize(850, 497);
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  formPanel_ = new QFrame(this);
  formPanel_->setObjectName(QStringLiteral("Panel1"));
  static_cast<QFrame *>(formPanel_)->setFrameShape(QFrame::Panel);
  static_cast<QFrame *>(formPanel_)->setFrameShadow(QFrame::Sunken);
  root->addWidget(formPanel_, 1);
  auto *panel = new QVBoxLayout(formPanel_);

  titleLabel_ = new QLabel(QStringLiteral("收款收据"), formPanel_);
  titleLabel_->setObjectName(QStringLiteral("LB_Title"));
  titleLabel_->setAlignment(Qt::AlignHCenter);
  titleLabel_->setStyleSheet(QStringLiteral("font-weight:bold;font-size:35px;font-family:'楷体','KaiTi';"));
  panel->addWidget(titleLabel_);

  roomBox = new DropBox(QStringLiteral("BoxGoods"), formPanel_);
  roomBox->setToolTip(QStringLiteral("可输入房号/名称/助记码等进行快速查找"));
  checkInBox = new DropBox(QStringLiteral("BoxInDate"), formPanel_);
  checkOutBox = new DropBox(QStringLiteral("BoxOutDate"), formPanel_);
  qtyEdit = new QLineEdit(formPanel_);
  qtyEdit->setObjectName(QStringLiteral("Edit5"));
  unitBox = new NameBox(QStringLiteral("BoxUnit"), formPanel_);
  unitBox->setMaximumWidth(60);
  priceEdit = new QLineEdit(formPanel_);
  priceEdit->setObjectName(QStringLiteral("Edit6"));

  auto *body = new QHBoxLayout;
  auto *g = new QGridLayout;
  g->setHorizontalSpacing(4);
  g->setVerticalSpacing(14);
  // Each grid row has four label and field pairs across eight columns: the label goes at col*2 and
  // the field at col*2+1, spanning span*2-1 columns. A span of 2 at col 0 puts the address label
  // in column 0 and its field across columns 1 to 3.
  auto put = [&](int row, int col, QLabel *label, QWidget *field, int span = 1) {
    g->addWidget(label, row, col * 2);
    g->addWidget(field, row, col * 2 + 1, 1, span * 2 - 1);
  };
  put(0, 1, designLabel(QStringLiteral("开单日期："), formPanel_), billDateEdit);
  put(0, 2, designLabel(QStringLiteral("单据编号："), formPanel_), billCodeEdit);
  put(0, 3, designLabel(QStringLiteral("开单人："), formPanel_), operatorEdit);
  put(1, 0, designLabel(QStringLiteral("房号："), formPanel_, true), roomBox);
  put(1, 1, addLabel(QStringLiteral("客户名称"), formPanel_, true), customerBox);
  put(1, 2, addLabel(QStringLiteral("联系人"), formPanel_), contactEdit);
  put(1, 3, addLabel(QStringLiteral("联系电话"), formPanel_), phoneEdit);
  put(2, 0, addLabel(QStringLiteral("地址"), formPanel_), addressEdit, 2);
  put(2, 2, addLabel(QStringLiteral("证件号码"), formPanel_), idCardEdit_, 2);
  put(3, 0, designLabel(QStringLiteral("入住时间："), formPanel_), checkInBox);
  put(3, 1, designLabel(QStringLiteral("退房时间："), formPanel_), checkOutBox);
  auto *qtyBox = new QWidget(formPanel_);
  auto *qtyLayout = new QHBoxLayout(qtyBox);
  qtyLayout->setContentsMargins(0, 0, 0, 0);
  qtyLayout->addWidget(qtyEdit);
  qtyLayout->addWidget(unitBox);
  put(3, 2, designLabel(QStringLiteral("数量："), formPanel_), qtyBox);
  put(3, 3, designLabel(QStringLiteral("单价："), formPanel_), priceEdit);
  put(4, 0, addLabel(QStringLiteral("其它费用"), formPanel_), otherChargesEdit);
  put(4, 1, addLabel(QStringLiteral("押金"), formPanel_), depositEdit);
  put(4, 2, addLabel(QStringLiteral("优惠金额"), formPanel_), discountEdit);
  put(4, 3, addLabel(QStringLiteral("应收金额"), formPanel_), receivableEdit);
  QLabel *received = addLabel(QStringLiteral("实收金额"), formPanel_);
  received->setStyleSheet(QStringLiteral("color:red;font-weight:bold;"));
  put(5, 0, received, receivedEdit);
  put(5, 1, addLabel(QStringLiteral("大写金额"), formPanel_), capitalsEdit);
  put(5, 2, addLabel(QStringLiteral("主管"), formPanel_), supervisorBox);
  put(5, 3, addLabel(QStringLiteral("会计"), formPanel_), accountantBox_);
  put(6, 0, addLabel(QStringLiteral("收款人"), formPanel_), payeeBox);
  put(6, 1, addLabel(QStringLiteral("收款方式"), formPanel_), paymentMethodBox);
  put(6, 2, addLabel(QStringLiteral("备注"), formPanel_), remarkBox, 2);
  for (int c = 1; c < 8; c += 2) g->setColumnStretch(c, 1);
  body->addLayout(g, 1);
  copiesLabel_ =
      new QLabel(QStringLiteral("①\n存\n根\n︵\n白\n︶\n②\n客\n户\n︵\n红\n︶\n③\n财\n务\n︵\n黄\n︶"), formPanel_);
  copiesLabel_->setObjectName(QStringLiteral("Label11"));
  body->addWidget(copiesLabel_);
  panel->addLayout(body);
  panel->addStretch(1);
  // The hint label and the button bar are not created here; reparenting puts them inside the
  // sunken panel, under the grid.
  hintLabel_->setParent(formPanel_);
  panel->addWidget(hintLabel_);
  bottomBar_->setParent(formPanel_);
  panel->addWidget(bottomBar_);

  for (QLineEdit *e : {qtyEdit, priceEdit}) {
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every change to quantity or price refreshes the receivable amount.
    connect(e, &QLineEdit::textChanged, this, [this] { RecalcTotals(); });
  }
  // The second argument matches the default that ResetReceipt puts in the field.
  connect(qtyEdit, &QLineEdit::editingFinished, this, [this] { amountLeft(qtyEdit, QStringLiteral("1")); });
  connect(priceEdit, &QLineEdit::editingFinished, this, [this] { amountLeft(priceEdit, QStringLiteral("0")); });
  // Typing always reruns the room search with the new text, while the drop button toggles the
  // list.
  connect(roomBox->lineEdit(), &QLineEdit::textEdited, this, [this] { searchRooms(false); });
  connect(roomBox, &DropBox::dropDown, this, [this] { searchRooms(true); });
  connect(roomList, &PickList::picked, this, [this] { PickRoom(); });
  // textEdited fires only for the user's edits, so dates set by code, as in fillFromStored, leave
  // the quantity alone.
  connect(checkInBox->lineEdit(), &QLineEdit::textEdited, this, [this] { DaysToQty(); });
  connect(checkOutBox->lineEdit(), &QLineEdit::textEdited, this, [this] { DaysToQty(); });
  connect(checkInBox, &DropBox::dropDown, this, [this] { pickDateTime(checkInBox, 0); });
  connect(checkOutBox, &DropBox::dropDown, this, [this] { pickDateTime(checkOutBox, 1); });

  setEnterChain({billDateEdit, billCodeEdit, operatorEdit,     roomBox,        customerBox,  contactEdit,
                 phoneEdit,    addressEdit,  idCardEdit_,      checkInBox,     checkOutBox,  qtyEdit,
                 unitBox,      priceEdit,    otherChargesEdit, depositEdit,    discountEdit, receivableEdit,
                 receivedEdit, capitalsEdit, supervisorBox,    accountantBox_, payeeBox,     paymentMethodBox,
                 remarkBox,    saveButton,   previewButton});
  wireCommon();
  // Quantity and price have defaults that typing replaces, like the amounts.
  setSelectOnEntry({otherChargesEdit, depositEdit, discountEdit, receivedEdit, qtyEdit, priceEdit});
}

QWidget *SingleLineEntryFrame::goodsBox() const { return roomBox; }

void SingleLineEntryFrame::resizeEvent(QResizeEvent *e) { EntryFrameBase::resizeEvent(e); }

void SingleLineEntryFrame::loadLineLists(const QStringList &units, const QStringList &) { unitBox->setNames(units); }

void SingleLineEntryFrame::ResetReceipt() {
  // ready_ stays false while the fields are set, so the textChanged handlers do not recompute
  // totals or quantity midway.
  ready_ = false;
  roomList->hide();
  customerList->hide();
  paymentMethodList_->hide();
  captionLabels();
  applySwitchColours();
  Receipt stored;
  // In modify mode a failed load leaves the fields as they were, since neither branch runs.
  if (modify_ && LoadStoredReceipt(saleId_, &stored)) {
    fillFromStored(stored, false);
  } else if (!modify_) {
    resetCommonNew();
    roomBox->setText(QString());
    // A new receipt starts checked in now and not yet checked out, with one unit at price 0.
    checkInBox->setText(EntryDateTimeText(QDateTime::currentDateTime()));
    checkOutBox->setText(QString());
    qtyEdit->setText(QStringLiteral("1"));
    unitBox->setText(QString());
    priceEdit->setText(QStringLiteral("0"));
  }
  applyModeToBar();
  ready_ = true;
  takeSnapshot();
}

void SingleLineEntryFrame::fillFromStored(const Receipt &r, bool copy) {
  // A copy keeps this frame's own date, number and operator and takes the rest from the stored
  // receipt; only a real load records billNumber_.
  if (copy) {
    Receipt shown = r;
    shown.billDate = billDateEdit->date();
    shown.billCode = billCodeEdit->text();
    shown.opName = operatorEdit->text();
    showCommon(shown);
  } else {
    showCommon(r);
    billNumber_ = r.billCode;
  }
  // Only the first stored line is shown, and an empty stored date leaves the field's current text
  // in place.
  if (!r.lines.isEmpty()) {
    const ReceiptLine &l = r.lines.first();
    roomBox->setText(l.room);
    if (!l.inDate.isEmpty()) checkInBox->setText(l.inDate);
    if (!l.outDate.isEmpty()) checkOutBox->setText(l.outDate);
    qtyEdit->setText(l.qty);
    unitBox->setText(l.unit);
    priceEdit->setText(l.price);
  }
}

Receipt SingleLineEntryFrame::Collect() const {
  Receipt r;
  collectCommon(&r);
  ReceiptLine l;
  l.room = roomBox->text();
  l.inDate = checkInBox->text();
  l.outDate = checkOutBox->text();
  l.qty = qtyEdit->text();
  l.unit = unitBox->text();
  l.price = priceEdit->text();
  // The line amount is qty times price, formatted; for qty 2 and price 150 it is FormatAmt(300),
  // and roomsTotal reads that formatted text back as a number.
  l.amt = FormatAmt(NumberOr0(l.qty) * NumberOr0(l.price));
  r.lines << l;
  r.roomsTotal = NumberOr0(l.amt);
  return r;
}

ReceiptCheck SingleLineEntryFrame::Check(const Receipt &r, int *lineCount) const {
  if (lineCount) *lineCount = 1;
  return CheckNoDetailReceipt(r, modify_, {CurrentSettings().selectphone, CurrentSettings().editminus});
}

void SingleLineEntryFrame::FocusFirstField() { focusEnd(roomBox); }

void SingleLineEntryFrame::RecalcTotals() {
  // Skipped while ready_ is false, so a reset does not write a receivable from half-filled fields.
  if (!ready_) return;
  receivableEdit->setText(NoDetailReceivableText(qtyEdit->text(), priceEdit->text(), otherChargesEdit->text(),
                                                 depositEdit->text(), discountEdit->text()));
}

void SingleLineEntryFrame::DaysToQty() {
  if (!ready_) return;
  QString qty;
  // The quantity changes only when StayQuantity reports success; otherwise the current quantity
  // stays.
  if (StayQuantity(checkInBox->text(), checkOutBox->text(), CurrentSettings().calchours, &qty)) qtyEdit->setText(qty);
}

void SingleLineEntryFrame::pickDateTime(DropBox *box, int kind) {
  const QString chosen = PickDateTimeText(kind, box);
  // An empty choice keeps the old text, but the quantity is recomputed either way.
  if (!chosen.isEmpty()) box->setText(chosen);
  DaysToQty();
}

void SingleLineEntryFrame::searchRooms(bool toggle) {
  if (toggle && roomList->isVisible()) {
    roomList->hide();
    return;
  }
  // The current text is captured by value, so later pages keep querying the text the search
  // started with.
  roomList->setPages([text = roomBox->text()](int offset, int limit) { return SearchRooms(text, offset, limit); },
                     kSearchPageRows);
  placeUnder(roomList, roomBox);
  roomList->show();
  roomList->raise();
  // Focus returns to the room box only after a drop-button click; while the user is typing, it is
  // already there.
  if (toggle) focusEnd(roomBox);
}

void SingleLineEntryFrame::placeChargeList() {
  const QPoint p = paymentMethodBox->mapTo(this, QPoint(0, 0));
  // The list is at least 333 wide, or one pixel wider than the box if the box is wider, and it
  // sits above the box with its bottom one pixel below the box's top. A box at y 400 gives a list
  // from 241 to 401.
  const int width = paymentMethodBox->width() > 333 ? paymentMethodBox->width() + 1 : 333;
  const int height = 160;
  paymentMethodList_->setGeometry(p.x(), p.y() + 1 - height, width, height);
}

void SingleLineEntryFrame::PickRoom() {
  // With nothing to pick, the room text stays and only the price drops back to 0.
  if (roomList->isEmptyList()) {
    priceEdit->setText(QStringLiteral("0"));
  } else {
    const QVariantMap row = roomList->selectedRow();
    roomBox->setText(row.value(QStringLiteral("tablecode")).toString());
    unitBox->setText(row.value(QStringLiteral("unit_name")).toString());
    priceEdit->setText(EditableAmountText(row.value(QStringLiteral("price")).toDouble()));
  }
  RecalcTotals();
  focusEnd(customerBox);
  roomList->hide();
}

bool SingleLineEntryFrame::enterIn(QWidget *w) {
  // Enter in the room box while the list is open takes the selected room; true tells the caller
  // the key was handled, and false leaves it to the caller.
  if (w == roomBox && roomList->isVisible()) {
    PickRoom();
    return true;
  }
  return false;
}

// With an empty customer list the contact field is next; after a real pick the quantity field is.
void SingleLineEntryFrame::afterCustomerPicked(bool emptyList) { focusEnd(emptyList ? contactEdit : qtyEdit); }

void SingleLineEntryFrame::leftField(QWidget *w) {
  if (w == checkInBox || w == checkOutBox) {
    auto *box = static_cast<DropBox *>(w);
    // Leaving a date box whose text does not parse clears it; an empty box is left alone.
    if (!box->text().isEmpty() && !ParseEntryDateTime(box->text()).isValid()) box->setText(QString());
  }
}
