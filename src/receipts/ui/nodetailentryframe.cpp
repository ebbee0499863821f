/*
 * Builds the no-detail receipt frame: one room line (room, check-in and check-out, quantity, unit,
 * price) laid out in a grid with the shared header and footer fields, and maps it to and from a
 * Receipt with a single line. Typing a quantity or price recomputes the receivable through
 * NoDetailReceivableText, and editing either date recomputes the quantity through StayQuantity.
 * Typing in the room box, or its arrow, fills GoodsDB page by page from SearchRooms; picking a row
 * fills the room, unit and price. ready_ gates both recalculations: ResetReceipt clears it while
 * it fills the fields, then sets it and takes the snapshot that IsChanged compares against.
 */
#include "receipts/ui/nodetailentryframe.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/systemsettings.h"
#include "receipts/entrylists.h"
#include "receipts/entryrules.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptload.h"
#include "receipts/ui/entrywidgets.h"
#include "widgets/datetimepickerdialog.h"

namespace {
// Unlike addLabel, these captions are not entered in labels_.
QLabel *designLabel(const QString &text, QWidget *parent, bool red = false) {
  auto *l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (red) l->setStyleSheet(QStringLiteral("color:red;"));
  return l;
}
}  // namespace

TFrame_SS_Sale_HideDetail1::TFrame_SS_Sale_HideDetail1(QWidget *parent) : EntryFrameBase(1, parent) {
  setObjectName(QStringLiteral("Frame_SS_Sale_HideDetail1"));
  resize(850, 497);
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  static_cast<QFrame *>(Panel1)->setFrameShape(QFrame::Panel);
  static_cast<QFrame *>(Panel1)->setFrameShadow(QFrame::Sunken);
  root->addWidget(Panel1, 1);
  auto *panel = new QVBoxLayout(Panel1);

  LB_Title = new QLabel(QStringLiteral("收款收据"), Panel1);
  LB_Title->setObjectName(QStringLiteral("LB_Title"));
  LB_Title->setAlignment(Qt::AlignHCenter);
  LB_Title->setStyleSheet(QStringLiteral("font-weight:bold;font-size:35px;font-family:'楷体','KaiTi';"));
  panel->addWidget(LB_Title);

  BoxGoods = new DropBox(QStringLiteral("BoxGoods"), Panel1);
  BoxGoods->setToolTip(QStringLiteral("可输入房号/名称/助记码等进行快速查找"));
  BoxInDate = new DropBox(QStringLiteral("BoxInDate"), Panel1);
  BoxOutDate = new DropBox(QStringLiteral("BoxOutDate"), Panel1);
  Edit5 = new QLineEdit(Panel1);
  Edit5->setObjectName(QStringLiteral("Edit5"));
  BoxUnit = new NameBox(QStringLiteral("BoxUnit"), Panel1);
  BoxUnit->setMaximumWidth(60);
  Edit6 = new QLineEdit(Panel1);
  Edit6->setObjectName(QStringLiteral("Edit6"));

  auto *body = new QHBoxLayout;
  auto *g = new QGridLayout;
  g->setHorizontalSpacing(4);
  g->setVerticalSpacing(14);
  // Each logical column takes two grid columns, the label at col*2 and the field after it. put(2,
  // 0, …, Edit2, 2) puts the label in grid column 0 and the field across grid columns 1 to 3.
  auto put = [&](int row, int col, QLabel *label, QWidget *field, int span = 1) {
    g->addWidget(label, row, col * 2);
    g->addWidget(field, row, col * 2 + 1, 1, span * 2 - 1);
  };
  put(0, 1, designLabel(QStringLiteral("开单日期："), Panel1), DateTimePicker1);
  put(0, 2, designLabel(QStringLiteral("单据编号："), Panel1), Edit1);
  put(0, 3, designLabel(QStringLiteral("开单人："), Panel1), EditOP);
  put(1, 0, designLabel(QStringLiteral("房号："), Panel1, true), BoxGoods);
  put(1, 1, addLabel(QStringLiteral("客户名称"), Panel1, true), BoxCompany);
  put(1, 2, addLabel(QStringLiteral("联系人"), Panel1), Edit7);
  put(1, 3, addLabel(QStringLiteral("联系电话"), Panel1), Edit8);
  put(2, 0, addLabel(QStringLiteral("地址"), Panel1), Edit2, 2);
  put(2, 2, addLabel(QStringLiteral("证件号码"), Panel1), edIdcard, 2);
  put(3, 0, designLabel(QStringLiteral("入住时间："), Panel1), BoxInDate);
  put(3, 1, designLabel(QStringLiteral("退房时间："), Panel1), BoxOutDate);
  auto *qtyBox = new QWidget(Panel1);
  auto *qtyLayout = new QHBoxLayout(qtyBox);
  qtyLayout->setContentsMargins(0, 0, 0, 0);
  qtyLayout->addWidget(Edit5);
  qtyLayout->addWidget(BoxUnit);
  put(3, 2, designLabel(QStringLiteral("数量："), Panel1), qtyBox);
  put(3, 3, designLabel(QStringLiteral("单价："), Panel1), Edit6);
  put(4, 0, addLabel(QStringLiteral("其它费用"), Panel1), edOther);
  put(4, 1, addLabel(QStringLiteral("押金"), Panel1), Edit11);
  put(4, 2, addLabel(QStringLiteral("优惠金额"), Panel1), Edit12);
  put(4, 3, addLabel(QStringLiteral("应收金额"), Panel1), edReceivable);
  QLabel *received = addLabel(QStringLiteral("实收金额"), Panel1);
  received->setStyleSheet(QStringLiteral("color:red;font-weight:bold;"));
  put(5, 0, received, Edit14);
  put(5, 1, addLabel(QStringLiteral("大写金额"), Panel1), edCapitals);
  put(5, 2, addLabel(QStringLiteral("主管"), Panel1), BoxZG);
  put(5, 3, addLabel(QStringLiteral("会计"), Panel1), BoxKJ);
  put(6, 0, addLabel(QStringLiteral("收款人"), Panel1), BoxSKR);
  put(6, 1, addLabel(QStringLiteral("收款方式"), Panel1), BoxSKFS);
  put(6, 2, addLabel(QStringLiteral("备注"), Panel1), Edit9, 2);
  // Only the field columns 1, 3, 5 and 7 stretch, so labels keep their natural width.
  for (int c = 1; c < 8; c += 2) g->setColumnStretch(c, 1);
  body->addLayout(g, 1);
  Label11 = new QLabel(QStringLiteral("①\n存\n根\n︵\n白\n︶\n②\n客\n户\n︵\n红\n︶\n③\n财\n务\n︵\n黄\n︶"), Panel1);
  Label11->setObjectName(QStringLiteral("Label11"));
  body->addWidget(Label11);
  panel->addLayout(body);
  panel->addStretch(1);
  LB_Hint->setParent(Panel1);
  panel->addWidget(LB_Hint);
  BottomBar->setParent(Panel1);
  panel->addWidget(BottomBar);

  // textChanged also fires on setText, so PickRoom and fillFromStored recalculate too; during
  // ResetReceipt the ready_ check stops it.
  for (QLineEdit *e : {Edit5, Edit6})
    connect(e, &QLineEdit::textChanged, this, [this] { RecalcTotals(); });
  // The reset texts "1" and "0" match the new-receipt defaults set in ResetReceipt.
  connect(Edit5, &QLineEdit::editingFinished, this, [this] { amountLeft(Edit5, QStringLiteral("1")); });
  connect(Edit6, &QLineEdit::editingFinished, this, [this] { amountLeft(Edit6, QStringLiteral("0")); });
  // textEdited ignores PickRoom's setText, so a pick does not reopen the list. Typing always shows
  // the list, while the arrow toggles it.
  connect(BoxGoods->lineEdit(), &QLineEdit::textEdited, this, [this] { searchRooms(false); });
  connect(BoxGoods, &DropBox::dropDown, this, [this] { searchRooms(true); });
  connect(GoodsDB, &PickList::picked, this, [this] { PickRoom(); });
  // Only typing triggers this. pickDateTime calls DaysToQty itself, because its setText emits no
  // textEdited.
  connect(BoxInDate->lineEdit(), &QLineEdit::textEdited, this, [this] { DaysToQty(); });
  connect(BoxOutDate->lineEdit(), &QLineEdit::textEdited, this, [this] { DaysToQty(); });
  connect(BoxInDate, &DropBox::dropDown, this, [this] { pickDateTime(BoxInDate, 0); });
  connect(BoxOutDate, &DropBox::dropDown, this, [this] { pickDateTime(BoxOutDate, 1); });

  setEnterChain({DateTimePicker1, Edit1, EditOP, BoxGoods, BoxCompany, Edit7, Edit8, Edit2, edIdcard, BoxInDate,
                 BoxOutDate, Edit5, BoxUnit, Edit6, edOther, Edit11, Edit12, edReceivable, Edit14, edCapitals,
                 BoxZG, BoxKJ, BoxSKR, BoxSKFS, Edit9, BitBtn1, BitBtn2});
  // Per the base class, wireCommon needs every control to exist; the Enter chain is set first.
  wireCommon();
  // Quantity and price have defaults that typing replaces, like the amounts.
  setSelectOnEntry({edOther, Edit11, Edit12, Edit14, Edit5, Edit6});
}

QWidget *TFrame_SS_Sale_HideDetail1::goodsBox() const { return BoxGoods; }

void TFrame_SS_Sale_HideDetail1::resizeEvent(QResizeEvent *e) { EntryFrameBase::resizeEvent(e); }

// The remarks list is not used by this frame.
void TFrame_SS_Sale_HideDetail1::loadLineLists(const QStringList &units, const QStringList &) {
  BoxUnit->setNames(units);
}

// Lists are hidden first so none is left open from the previous receipt. In modify mode, a receipt
// LoadStoredReceipt cannot read leaves the fields as they are.
void TFrame_SS_Sale_HideDetail1::ResetReceipt() {
  // While false, the setText calls below trigger neither RecalcTotals nor DaysToQty.
  ready_ = false;
  GoodsDB->hide();
  CompanyDB->hide();
  ChargetypeDB->hide();
  captionLabels();
  applySwitchColours();
  Receipt stored;
  if (modify_ && LoadStoredReceipt(saleId_, &stored)) {
    fillFromStored(stored, false);
  } else if (!modify_) {
    resetCommonNew();
    BoxGoods->setText(QString());
    BoxInDate->setText(EntryDateTimeText(QDateTime::currentDateTime()));
    BoxOutDate->setText(QString());
    Edit5->setText(QStringLiteral("1"));
    BoxUnit->setText(QString());
    Edit6->setText(QStringLiteral("0"));
  }
  applyModeToBar();
  ready_ = true;
  // The snapshot is taken last, so the filled fields count as unchanged.
  takeSnapshot();
}

void TFrame_SS_Sale_HideDetail1::fillFromStored(const Receipt &r, bool copy) {
  // A copy keeps this frame's own date, number and operator and takes everything else from the
  // stored receipt; only a loaded receipt adopts its number as billNumber_.
  if (copy) {
    Receipt shown = r;
    shown.billDate = DateTimePicker1->date();
    shown.billCode = Edit1->text();
    shown.opName = EditOP->text();
    showCommon(shown);
  } else {
    showCommon(r);
    billNumber_ = r.billCode;
  }
  if (!r.lines.isEmpty()) {
    const ReceiptLine &l = r.lines.first();
    BoxGoods->setText(l.room);
    // Stored empty dates leave the current box text in place.
    if (!l.inDate.isEmpty()) BoxInDate->setText(l.inDate);
    if (!l.outDate.isEmpty()) BoxOutDate->setText(l.outDate);
    Edit5->setText(l.qty);
    BoxUnit->setText(l.unit);
    Edit6->setText(l.price);
  }
}

Receipt TFrame_SS_Sale_HideDetail1::Collect() const {
  Receipt r;
  collectCommon(&r);
  ReceiptLine l;
  l.room = BoxGoods->text();
  l.inDate = BoxInDate->text();
  l.outDate = BoxOutDate->text();
  l.qty = Edit5->text();
  l.unit = BoxUnit->text();
  l.price = Edit6->text();
  // The amount is qty × price through NumberOr0; "2" × "150" gives 300, formatted by FormatAmt,
  // and roomsTotal reads that text back.
  l.amt = FormatAmt(NumberOr0(l.qty) * NumberOr0(l.price));
  r.lines << l;
  r.roomsTotal = NumberOr0(l.amt);
  return r;
}

ReceiptCheck TFrame_SS_Sale_HideDetail1::Check(const Receipt &r, int *lineCount) const {
  // This frame always has exactly one line.
  if (lineCount) *lineCount = 1;
  return CheckNoDetailReceipt(r, modify_, {CurrentSettings().selectphone, CurrentSettings().editminus});
}

void TFrame_SS_Sale_HideDetail1::FocusFirstField() { focusEnd(BoxGoods); }

void TFrame_SS_Sale_HideDetail1::RecalcTotals() {
  if (!ready_) return;
  edReceivable->setText(
      NoDetailReceivableText(Edit5->text(), Edit6->text(), edOther->text(), Edit11->text(), Edit12->text()));
}

void TFrame_SS_Sale_HideDetail1::DaysToQty() {
  if (!ready_) return;
  QString qty;
  // When StayQuantity returns false, the quantity is left as typed.
  if (StayQuantity(BoxInDate->text(), BoxOutDate->text(), CurrentSettings().calchours, &qty)) Edit5->setText(qty);
}

void TFrame_SS_Sale_HideDetail1::pickDateTime(DropBox *box, int kind) {
  const QString chosen = PickDateTimeText(kind, box);
  // An empty result from the picker keeps the box text; the quantity is recalculated either way.
  if (!chosen.isEmpty()) box->setText(chosen);
  DaysToQty();
}

void TFrame_SS_Sale_HideDetail1::searchRooms(bool toggle) {
  if (toggle && GoodsDB->isVisible()) {
    GoodsDB->hide();
    return;
  }
  // The search text is captured by value, so later pages use the same text even if the box
  // changes.
  GoodsDB->setPages([text = BoxGoods->text()](int offset, int limit) { return SearchRooms(text, offset, limit); },
                   kSearchPageRows);
  placeUnder(GoodsDB, BoxGoods);
  GoodsDB->show();
  GoodsDB->raise();
  // Focus goes back to the room box after an arrow click, so typing can go on.
  if (toggle) focusEnd(BoxGoods);
}

void TFrame_SS_Sale_HideDetail1::placeChargeList() {
  const QPoint p = BoxSKFS->mapTo(this, QPoint(0, 0));
  // The list sits above BoxSKFS, its bottom one pixel below the box's top. It is at least 333
  // wide: a 200-wide box gets 333, a 400-wide box gets 401.
  const int width = BoxSKFS->width() > 333 ? BoxSKFS->width() + 1 : 333;
  const int height = 160;
  ChargetypeDB->setGeometry(p.x(), p.y() + 1 - height, width, height);
}

void TFrame_SS_Sale_HideDetail1::PickRoom() {
  // With no results, the typed room is kept and the price is set to 0.
  if (GoodsDB->isEmptyList()) {
    Edit6->setText(QStringLiteral("0"));
  } else {
    const QVariantMap row = GoodsDB->selectedRow();
    BoxGoods->setText(row.value(QStringLiteral("tablecode")).toString());
    BoxUnit->setText(row.value(QStringLiteral("unit_name")).toString());
    Edit6->setText(StoredAmountText(row.value(QStringLiteral("price")).toDouble()));
  }
  RecalcTotals();
  focusEnd(BoxCompany);
  // Focus moves on to the customer box once the room is taken.
  GoodsDB->hide();
}

bool TFrame_SS_Sale_HideDetail1::enterIn(QWidget *w) {
  // Enter picks a room only while the list is open; otherwise the frame's own Enter handling
  // applies.
  if (w == BoxGoods && GoodsDB->isVisible()) {
    PickRoom();
    return true;
  }
  return false;
}

void TFrame_SS_Sale_HideDetail1::afterCustomerPicked(bool emptyList) {
  // An empty customer list sends focus to the contact field; otherwise it goes to the quantity.
  focusEnd(emptyList ? Edit7 : Edit5);
}

void TFrame_SS_Sale_HideDetail1::leftField(QWidget *w) {
  if (w == BoxInDate || w == BoxOutDate) {
    auto *box = static_cast<DropBox *>(w);
    // Unparseable date text is cleared, while an empty box stays empty.
    if (!box->text().isEmpty() && !ParseEntryDateTime(box->text()).isValid()) box->setText(QString());
  }
}
