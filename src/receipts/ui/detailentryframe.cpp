#include "receipts/ui/detailentryframe.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/systemsettings.h"
#include "receipts/entrylists.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptload.h"
#include "widgets/datetimeselect.h"
#include "receipts/ui/entrywidgets.h"
#include "data/gridconfig.h"
#include "widgets/fieldfit.h"

namespace {
const QStringList kDefaultColumns = {QStringLiteral("序"),    EntryColumn::Room,  EntryColumn::InDate,
                                     EntryColumn::OutDate,   EntryColumn::Qty,   EntryColumn::Unit,
                                     EntryColumn::Price,     EntryColumn::Amount, EntryColumn::Remark};
const int kDefaultWidths[] = {30, 90, 125, 125, 60, 50, 70, 80, 150};

QLabel *plainLabel(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}
}  // namespace

TFrame_SS_Sale_ShowDetail1::TFrame_SS_Sale_ShowDetail1(QWidget *parent) : EntryFrameBase(0, parent) {
  setObjectName(QStringLiteral("Frame_SS_Sale_ShowDetail1"));
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  root->setSpacing(4);

  // Top bar.
  auto *top = new QHBoxLayout;
  Label25 = new QLabel(QStringLiteral("单据录入"), this);
  Label25->setObjectName(QStringLiteral("Label25"));
  Label25->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
  top->addWidget(Label25);
  top->addStretch(1);
  top->addWidget(plainLabel(QStringLiteral("开单日期："), this));
  top->addWidget(DateTimePicker1);
  top->addWidget(plainLabel(QStringLiteral("单据编号："), this));
  top->addWidget(Edit1);
  top->addWidget(plainLabel(QStringLiteral("开单人："), this));
  top->addWidget(EditOP);
  root->addLayout(top);

  // Header, four fields a row, laid out by layoutHeader().
  Panel6 = new QWidget(this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  Panel6->setMinimumHeight(90);
  const QList<QPair<QString, QWidget *>> fields = {
      {QStringLiteral("客户名称"), BoxCompany}, {QStringLiteral("联系人"), Edit7},
      {QStringLiteral("联系电话"), Edit8},     {QStringLiteral("地址"), Edit2},
      {QStringLiteral("证件号码"), edIdcard},  {QStringLiteral("主管"), BoxZG},
      {QStringLiteral("会计"), BoxKJ},         {QStringLiteral("收款人"), BoxSKR},
      {QStringLiteral("收款方式"), BoxSKFS},   {QStringLiteral("备注"), Edit9}};
  for (const auto &f : fields) {
    QLabel *l = addLabel(f.first, Panel6, f.first == QLatin1String("客户名称"));
    f.second->setParent(Panel6);
    headerFields_.append({l, f.second});
  }
  root->addWidget(Panel6);

  // Line grid.
  auto *table = new QTableWidget(this);
  StringGrid1 = table;
  table->setObjectName(QStringLiteral("StringGrid1"));
  table->setToolTip(QStringLiteral("单击右键可删除当前行数据"));
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(22);
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(true);
  delegate_ = new LineCellDelegate(table);
  table->setItemDelegate(delegate_);
  root->addWidget(table, 1);

  BoxGoods = new DropBox(QStringLiteral("BoxGoods"), table->viewport());
  BoxInDate = new DropBox(QStringLiteral("BoxInDate"), table->viewport());
  BoxOutDate = new DropBox(QStringLiteral("BoxOutDate"), table->viewport());
  BoxUnit = new NameBox(QStringLiteral("BoxUnit"), table->viewport());
  BoxRemark = new NameBox(QStringLiteral("BoxRemark"), table->viewport());
  for (QComboBox *b : {static_cast<QComboBox *>(BoxGoods), static_cast<QComboBox *>(BoxInDate),
                       static_cast<QComboBox *>(BoxOutDate), static_cast<QComboBox *>(BoxUnit),
                       static_cast<QComboBox *>(BoxRemark)})
    b->hide();

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  QAction *clear = PopupMenu2->addAction(QStringLiteral("清空当前行数据"));
  connect(clear, &QAction::triggered, this, [this] { ClearCurrentLine(); });
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, &QWidget::customContextMenuRequested, this,
          [this, table](const QPoint &p) { PopupMenu2->popup(table->viewport()->mapToGlobal(p)); });

  // Footer.
  Panel10 = new QWidget(this);
  Panel10->setObjectName(QStringLiteral("Panel10"));
  auto *foot = new QHBoxLayout(Panel10);
  foot->setContentsMargins(0, 0, 0, 0);
  const QList<QPair<QString, QLineEdit *>> amounts = {
      {QStringLiteral("其它费用"), edOther}, {QStringLiteral("押金"), Edit11},
      {QStringLiteral("优惠金额"), Edit12},  {QStringLiteral("应收金额"), edReceivable},
      {QStringLiteral("实收金额"), Edit14},  {QStringLiteral("大写金额"), edCapitals}};
  for (const auto &a : amounts) {
    foot->addWidget(addLabel(a.first, Panel10, a.first == QLatin1String("实收金额")));
    foot->addWidget(a.second, a.second == edCapitals ? 3 : 1);
  }
  root->addWidget(Panel10);
  root->addWidget(LB_Hint);
  root->addWidget(BottomBar);

  connect(table, &QTableWidget::currentCellChanged, this,
          [this](int row, int col) { onCurrentCellChanged(row, col); });
  connect(delegate_, &LineCellDelegate::cellTyped, this, [this](int row, int col, const QString &t) {
    if (auto *it = grid()->item(row, col)) it->setText(t);
    RecalcLine(row, colIds_.value(col));
  });
  connect(delegate_, &LineCellDelegate::enterPressed, this, [this] { moveNextCell(); });

  connect(BoxGoods->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
    SetCell(boxRow_, EntryColumn::Room, t);
    searchRooms(false);
  });
  connect(BoxGoods, &DropBox::dropDown, this, [this] { searchRooms(true); });
  connect(GoodsDB, &PickList::picked, this, [this] { PickRoom(); });
  connect(BoxUnit->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString &t) { SetCell(boxRow_, EntryColumn::Unit, t); });
  connect(BoxUnit, QOverload<int>::of(&QComboBox::activated), this,
          [this] { SetCell(boxRow_, EntryColumn::Unit, BoxUnit->text()); });
  connect(BoxRemark->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString &t) { SetCell(boxRow_, EntryColumn::Remark, t); });
  connect(BoxRemark, QOverload<int>::of(&QComboBox::activated), this,
          [this] { SetCell(boxRow_, EntryColumn::Remark, BoxRemark->text()); });
  connect(BoxInDate->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
    SetCell(boxRow_, EntryColumn::InDate, t);
    DaysToQty(boxRow_);
  });
  connect(BoxOutDate->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
    SetCell(boxRow_, EntryColumn::OutDate, t);
    DaysToQty(boxRow_);
  });
  connect(BoxInDate, &DropBox::dropDown, this, [this] { pickDateTime(BoxInDate, 0); });
  connect(BoxOutDate, &DropBox::dropDown, this, [this] { pickDateTime(BoxOutDate, 1); });

  setEnterChain({DateTimePicker1, Edit1, EditOP, BoxCompany, Edit7, Edit8, Edit2, edIdcard, BoxZG, BoxKJ, BoxSKR,
                 BoxSKFS, Edit9, edOther, Edit11, Edit12, edReceivable, Edit14, edCapitals, BitBtn1, BitBtn2});
  wireCommon();
  resize(1000, 560);
}

QTableWidget *TFrame_SS_Sale_ShowDetail1::grid() const { return static_cast<QTableWidget *>(StringGrid1); }

QWidget *TFrame_SS_Sale_ShowDetail1::goodsBox() const { return BoxGoods; }

void TFrame_SS_Sale_ShowDetail1::loadLineLists(const QStringList &units, const QStringList &remarks) {
  BoxUnit->setNames(units);
  BoxRemark->setNames(remarks);
}

void TFrame_SS_Sale_ShowDetail1::resizeEvent(QResizeEvent *e) {
  EntryFrameBase::resizeEvent(e);
  layoutHeader();
}

void TFrame_SS_Sale_ShowDetail1::layoutHeader() {
  const int fieldWidth = qMax(60, (Panel6->width() - 388) / 4);
  const int left0 = 80;  // room for the widest label; the last column ends at the panel edge
  for (int i = 0; i < headerFields_.size(); ++i) {
    const int col = i % 4;
    const int row = i / 4;
    const int x = left0 + col * (fieldWidth + 102);
    const int y = 4 + row * 28;
    QWidget *field = headerFields_[i].second;
    field->setGeometry(x, y, fieldWidth, 24);
    QLabel *label = headerFields_[i].first;
    label->adjustSize();
    label->setGeometry(x - 1 - label->width(), y, label->width(), 24);
  }
}

int TFrame_SS_Sale_ShowDetail1::LineCount() const { return grid()->rowCount(); }

QString TFrame_SS_Sale_ShowDetail1::Cell(int line, const QString &identity) const {
  const int c = ColumnOf(identity);
  const QTableWidgetItem *it = c >= 0 ? grid()->item(line, c) : nullptr;
  return it ? it->text() : QString();
}

void TFrame_SS_Sale_ShowDetail1::SetCell(int line, const QString &identity, const QString &text) {
  const int c = ColumnOf(identity);
  if (c < 0 || line < 0 || line >= LineCount()) return;
  QTableWidgetItem *it = grid()->item(line, c);
  if (!it) {
    it = new QTableWidgetItem;
    grid()->setItem(line, c, it);
  }
  it->setText(text);
  delegate_->updateEditor(line, c, text);
}

void TFrame_SS_Sale_ShowDetail1::buildColumns() {
  QList<EntryGridColumn> config = EntryGridColumns();
  QStringList ids;
  for (const auto &c : config) ids << c.identity;
  bool usable = config.size() == 9;
  for (const QString &id : kDefaultColumns.mid(1)) usable = usable && ids.contains(id);
  if (!usable) {
    // A damaged configuration falls back to the built-in columns.
    config.clear();
    for (int i = 0; i < kDefaultColumns.size(); ++i)
      config.append({kDefaultWidths[i], kDefaultColumns[i], kDefaultColumns[i]});
  }
  QTableWidget *t = grid();
  t->clear();
  t->setColumnCount(9);
  colIds_.clear();
  QStringList captions;
  for (int k = 0; k < 9; ++k) {
    colIds_ << config[k].identity;
    captions << config[k].caption;
    if (config[k].width <= 0) {
      t->setColumnHidden(k, true);
    } else {
      t->setColumnHidden(k, false);
      // A date-time column is never narrower than its text and drop-down editor.
      int width = config[k].width;
      if (config[k].identity == EntryColumn::InDate || config[k].identity == EntryColumn::OutDate)
        width = qMax(width, qMax(DateTimeCellWidth(t), DateTimeBoxWidth(BoxInDate)));
      t->setColumnWidth(k, width);
    }
  }
  t->setHorizontalHeaderLabels(captions);
}

void TFrame_SS_Sale_ShowDetail1::growLines(int lines) {
  QTableWidget *t = grid();
  const int from = t->rowCount();
  if (lines <= from) return;
  t->setRowCount(lines);
  for (int r = from; r < lines; ++r) {
    for (int c = 0; c < 9; ++c) {
      auto *it = new QTableWidgetItem;
      if (c == 0) {
        it->setText(QString::number(r + 1));
        it->setTextAlignment(Qt::AlignCenter);
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(palette().button());
      }
      t->setItem(r, c, it);
    }
  }
}

void TFrame_SS_Sale_ShowDetail1::ResetReceipt() {
  const bool ready = ready_;
  ready_ = false;
  curRow_ = 0;
  curCol_ = 1;
  for (QComboBox *b : {static_cast<QComboBox *>(BoxGoods), static_cast<QComboBox *>(BoxInDate),
                       static_cast<QComboBox *>(BoxOutDate), static_cast<QComboBox *>(BoxUnit),
                       static_cast<QComboBox *>(BoxRemark)})
    b->hide();
  GoodsDB->hide();
  CompanyDB->hide();
  ChargetypeDB->hide();
  captionLabels();
  layoutHeader();
  selecting_ = true;
  buildColumns();
  grid()->setRowCount(0);
  growLines(qMax(1, CurrentSettings().rowcnt - 1));
  selecting_ = false;
  applySwitchColours();
  roomsTotal_ = 0;
  Receipt stored;
  if (modify_ && LoadStoredReceipt(saleId_, &stored)) {
    fillFromStored(stored, false);
  } else if (!modify_) {
    resetCommonNew();
  }
  applyModeToBar();
  ready_ = ready;
  selectCellAt(0, 1);
  takeSnapshot();
}

void TFrame_SS_Sale_ShowDetail1::fillFromStored(const Receipt &r, bool copy) {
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
  roomsTotal_ = r.roomsTotal;
  // A receipt stored with more lines than the grid now has keeps them all:
  // a save writes the lines back from the grid.
  const bool selecting = selecting_;
  selecting_ = true;
  growLines(r.lines.size());
  selecting_ = selecting;
  for (int i = 0; i < r.lines.size() && i < LineCount(); ++i) {
    const ReceiptLine &l = r.lines[i];
    SetCell(i, EntryColumn::Room, l.room);
    SetCell(i, EntryColumn::InDate, l.inDate);
    SetCell(i, EntryColumn::OutDate, l.outDate);
    SetCell(i, EntryColumn::Qty, l.qty);
    SetCell(i, EntryColumn::Unit, l.unit);
    SetCell(i, EntryColumn::Price, l.price);
    SetCell(i, EntryColumn::Amount, l.amt);
    SetCell(i, EntryColumn::Remark, l.remark);
  }
  if (copy) selectCellAt(0, 1);
}

Receipt TFrame_SS_Sale_ShowDetail1::Collect() const {
  Receipt r;
  collectCommon(&r);
  r.roomsTotal = roomsTotal_;
  for (int i = 0; i < LineCount(); ++i) {
    ReceiptLine l;
    l.room = Cell(i, EntryColumn::Room);
    l.inDate = Cell(i, EntryColumn::InDate);
    l.outDate = Cell(i, EntryColumn::OutDate);
    l.qty = Cell(i, EntryColumn::Qty);
    l.unit = Cell(i, EntryColumn::Unit);
    l.price = Cell(i, EntryColumn::Price);
    l.amt = Cell(i, EntryColumn::Amount);
    l.remark = Cell(i, EntryColumn::Remark);
    r.lines << l;
  }
  return r;
}

ReceiptCheck TFrame_SS_Sale_ShowDetail1::Check(const Receipt &r, int *lineCount) const {
  QMap<QString, QString> captions;
  for (int k = 0; k < colIds_.size(); ++k) {
    const QTableWidgetItem *h = grid()->horizontalHeaderItem(k);
    captions.insert(colIds_[k], h ? h->text() : colIds_[k]);
  }
  return CheckDetailReceipt(r, modify_, {CurrentSettings().selectphone, CurrentSettings().editminus}, captions, lineCount);
}

void TFrame_SS_Sale_ShowDetail1::focusCheck(const ReceiptCheck &c) {
  if (c.line >= 0 && !c.column.isEmpty()) {
    SelectCell(c.line, c.column);
    if (c.recalculate) RecalcLine(c.line, EntryColumn::Amount);
    return;
  }
  EntryFrameBase::focusCheck(c);
}

void TFrame_SS_Sale_ShowDetail1::FocusFirstField() { focusEnd(BoxCompany); }

QComboBox *TFrame_SS_Sale_ShowDetail1::boxForColumn(const QString &id) const {
  if (id == EntryColumn::Room) return BoxGoods;
  if (id == EntryColumn::InDate) return BoxInDate;
  if (id == EntryColumn::OutDate) return BoxOutDate;
  if (id == EntryColumn::Unit) return BoxUnit;
  if (id == EntryColumn::Remark) return BoxRemark;
  return nullptr;
}

void TFrame_SS_Sale_ShowDetail1::SelectCell(int line, const QString &identity) {
  const int c = ColumnOf(identity);
  if (c >= 0) selectCellAt(line, c);
}

void TFrame_SS_Sale_ShowDetail1::selectCellAt(int row, int col) {
  if (row < 0 || row >= LineCount() || col < 1 || col >= colIds_.size()) return;
  QTableWidget *t = grid();
  if (t->currentRow() != row || t->currentColumn() != col) {
    selecting_ = true;
    t->setCurrentCell(row, col);
    selecting_ = false;
  }
  onCurrentCellChanged(row, col);
}

void TFrame_SS_Sale_ShowDetail1::onCurrentCellChanged(int row, int col) {
  if (selecting_ || row < 0 || col < 0) return;
  QTableWidget *t = grid();
  if (col == 0) {
    // The line-number column is fixed: its line's first column takes the click.
    selectCellAt(row, 1);
    return;
  }
  curRow_ = row;
  curCol_ = col;
  const QString id = colIds_.value(col);
  QComboBox *box = boxForColumn(id);
  boxRow_ = row;
  // The new box (or the grid) takes the focus before the old box hides, so
  // hiding a focused box can't move the grid's current cell on its own.
  if (box) {
    const QRect rect = t->visualItemRect(t->item(row, col));
    box->setGeometry(rect.left(), rect.top(), rect.width() + 1, rect.height() + 1);
    box->raise();
    box->show();
    box->setEditText(Cell(row, id));
    focusEnd(box);
  } else {
    t->setFocus();
  }
  for (QComboBox *b : {static_cast<QComboBox *>(BoxGoods), static_cast<QComboBox *>(BoxInDate),
                       static_cast<QComboBox *>(BoxOutDate), static_cast<QComboBox *>(BoxUnit),
                       static_cast<QComboBox *>(BoxRemark)})
    if (b != box) b->hide();
  if (id == EntryColumn::Room)
    placeGoodsList();
  else
    GoodsDB->hide();
  if (!box && t->isVisible()) {
    if (QTableWidgetItem *it = t->item(row, col)) t->editItem(it);
  }
  RecalcLine(row, id);
}

void TFrame_SS_Sale_ShowDetail1::RecalcLine(int line, const QString &identity) {
  if (!Cell(line, EntryColumn::Room).isEmpty() &&
      (identity == EntryColumn::Qty || identity == EntryColumn::Price || identity == EntryColumn::Amount)) {
    QString charge;
    if (LineChargeText(Cell(line, EntryColumn::Qty), Cell(line, EntryColumn::Price), &charge))
      SetCell(line, EntryColumn::Amount, charge);
  }
  RecalcTotals();
}

void TFrame_SS_Sale_ShowDetail1::RecalcTotals() {
  if (!ready_) return;
  roomsTotal_ = SumLineCharges(Collect().lines);
  edReceivable->setText(ReceivableText(roomsTotal_, edOther->text(), Edit11->text(), Edit12->text()));
}

void TFrame_SS_Sale_ShowDetail1::DaysToQty(int line) {
  if (!ready_) return;
  QString qty;
  if (!StayQuantity(Cell(line, EntryColumn::InDate), Cell(line, EntryColumn::OutDate), CurrentSettings().calchours, &qty)) return;
  SetCell(line, EntryColumn::Qty, qty);
  // A new quantity at a known price gives a new charge and new totals.
  if (!Cell(line, EntryColumn::Price).isEmpty()) RecalcLine(line, EntryColumn::Qty);
}

void TFrame_SS_Sale_ShowDetail1::pickDateTime(DropBox *box, int kind) {
  const QString chosen = PickDateTimeText(kind, box);
  if (!chosen.isEmpty()) {
    box->setText(chosen);
    SetCell(boxRow_, kind == 0 ? EntryColumn::InDate : EntryColumn::OutDate, chosen);
  }
  DaysToQty(boxRow_);
}

void TFrame_SS_Sale_ShowDetail1::searchRooms(bool toggle) {
  if (toggle && GoodsDB->isVisible()) {
    GoodsDB->hide();
    return;
  }
  GoodsDB->setPages([text = BoxGoods->text()](int offset, int limit) { return SearchRooms(text, offset, limit); },
                   kSearchPageRows);
  placeGoodsList();
  GoodsDB->show();
  GoodsDB->raise();
  if (toggle) focusEnd(BoxGoods);
}

void TFrame_SS_Sale_ShowDetail1::placeGoodsList() {
  QTableWidget *t = grid();
  const int col = ColumnOf(EntryColumn::Room);
  if (col < 0 || boxRow_ >= LineCount()) return;
  const QRect cell = t->visualItemRect(t->item(boxRow_, col));
  const int top = cell.top();
  const int y = t->viewport()->height() - top <= 90 ? top - 120 : top + 22;
  const QPoint p = t->viewport()->mapTo(this, QPoint(cell.left(), y));
  GoodsDB->setGeometry(p.x(), p.y(), 333, 120);
}

void TFrame_SS_Sale_ShowDetail1::PickRoom() {
  const int line = boxRow_;
  if (GoodsDB->isEmptyList()) {
    SetCell(line, EntryColumn::Price, QStringLiteral("0"));
    SetCell(line, EntryColumn::Qty, QStringLiteral("1"));
  } else {
    const QVariantMap row = GoodsDB->selectedRow();
    SetCell(line, EntryColumn::Room, row.value(QStringLiteral("tablecode")).toString());
    SetCell(line, EntryColumn::InDate, EntryDateTimeText(QDateTime::currentDateTime()));
    SetCell(line, EntryColumn::Price, StoredAmountText(row.value(QStringLiteral("price")).toDouble()));
    SetCell(line, EntryColumn::Unit, row.value(QStringLiteral("unit_name")).toString());
    SetCell(line, EntryColumn::Qty, QStringLiteral("1"));
    BoxGoods->setText(Cell(line, EntryColumn::Room));
  }
  RecalcLine(line, EntryColumn::Amount);
  GoodsDB->hide();
  moveNextCell();
}

void TFrame_SS_Sale_ShowDetail1::ClearCurrentLine() {
  for (int c = 1; c < colIds_.size(); ++c) SetCell(curRow_, colIds_[c], QString());
  selectCellAt(curRow_, curCol_);
  RecalcTotals();
}

void TFrame_SS_Sale_ShowDetail1::moveNextCell() {
  const int last = colIds_.size() - 1;
  const int lastRow = LineCount() - 1;
  int row = curRow_;
  int col = curCol_;
  if (col >= last) {
    if (row < lastRow) {
      selectCellAt(row + 1, 1);
    } else {
      leaveLines();  // past the last cell: on to the footer
    }
    return;
  }
  int c = col + 1;
  while (c <= last && grid()->isColumnHidden(c)) ++c;
  if (c > last) {
    if (row < lastRow)
      selectCellAt(row + 1, 1);
    else
      leaveLines();
    return;
  }
  selectCellAt(row, c);
}

int TFrame_SS_Sale_ShowDetail1::lastShownColumn() const {
  int c = colIds_.size() - 1;
  while (c > 1 && grid()->isColumnHidden(c)) --c;
  return c;
}

void TFrame_SS_Sale_ShowDetail1::movePreviousCell() {
  int row = curRow_;
  int c = curCol_ - 1;
  while (c >= 1 && grid()->isColumnHidden(c)) --c;
  if (c < 1) {
    if (row == 0) {
      // Before the first cell: back to the header's last field.
      GoodsDB->hide();
      focusField(Edit9);
      return;
    }
    --row;
    c = lastShownColumn();
  }
  selectCellAt(row, c);
}

void TFrame_SS_Sale_ShowDetail1::leaveLines() {
  GoodsDB->hide();
  focusField(edOther);
}

bool TFrame_SS_Sale_ShowDetail1::keyIn(QWidget *w, QKeyEvent *k) {
  const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  const bool tab = k->key() == Qt::Key_Tab && mods == Qt::NoModifier;
  const bool backtab = k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
  if (w == StringGrid1 || StringGrid1->isAncestorOf(w)) {
    // The grid lets go of the keyboard: Tab past its last cell and Shift+Tab
    // before its first leave it, Ctrl+Enter leaves it from anywhere.
    if (enter && mods == Qt::ControlModifier) {
      leaveLines();
      return true;
    }
    if (tab) {
      moveNextCell();
      return true;
    }
    if (backtab) {
      movePreviousCell();
      return true;
    }
    return false;
  }
  // Tab from the header's last field and Shift+Tab from the footer's first
  // come into the grid at its near end.
  if (tab && w == Edit9) {
    selectCellAt(curRow_, qMax(1, ColumnOf(EntryColumn::Room)));
    return true;
  }
  if (backtab && w == edOther) {
    selectCellAt(LineCount() - 1, lastShownColumn());
    return true;
  }
  return false;
}

bool TFrame_SS_Sale_ShowDetail1::enterIn(QWidget *w) {
  if (w == Edit14) {
    moveFocusOn(edCapitals);  // the received amount is the last to type: on to the save button
    return true;
  }
  if (w == Edit9) {
    selectCellAt(curRow_, qMax(1, ColumnOf(EntryColumn::Room)));
    return true;
  }
  if (w == BoxGoods) {
    if (GoodsDB->isVisible()) {
      PickRoom();
    } else if (BoxGoods->text().isEmpty()) {
      leaveLines();  // an empty line ends the lines: on to the footer
    } else {
      moveNextCell();
    }
    return true;
  }
  if (w == BoxInDate || w == BoxOutDate || w == BoxUnit || w == BoxRemark || w == StringGrid1) {
    moveNextCell();
    return true;
  }
  return false;
}

void TFrame_SS_Sale_ShowDetail1::afterCustomerPicked(bool emptyList) { focusEnd(emptyList ? static_cast<QWidget *>(Edit7) : BoxZG); }

void TFrame_SS_Sale_ShowDetail1::leftField(QWidget *w) {
  if (w == BoxGoods) {
    const int line = boxRow_;
    if (!Cell(line, EntryColumn::Room).isEmpty()) {
      if (Cell(line, EntryColumn::Price).isEmpty()) SetCell(line, EntryColumn::Price, QStringLiteral("0"));
      if (Cell(line, EntryColumn::Qty).isEmpty()) SetCell(line, EntryColumn::Qty, QStringLiteral("1"));
      RecalcLine(line, EntryColumn::Amount);
    }
  } else if (w == BoxInDate || w == BoxOutDate) {
    auto *box = static_cast<DropBox *>(w);
    if (!box->text().isEmpty() && !ParseEntryDateTime(box->text()).isValid()) {
      box->setText(QString());
      SetCell(boxRow_, w == BoxInDate ? EntryColumn::InDate : EntryColumn::OutDate, QString());
    }
  }
}
