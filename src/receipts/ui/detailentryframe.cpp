/*
 * This frame enters detail receipts whose lines carry a room, check-in and check-out times,
 * quantity, unit, price, amount and remark, on top of the shared header and footer of
 * EntryFrameBase. The line grid has nine columns whose identities, from configuration or from the
 * built-in defaults, are kept in colIds_. Cells for room, dates, unit and remark are edited
 * through combo boxes laid over the current cell. The other cells use the delegate's editor.
 * Typing flows back into the grid items through SetCell. It recalculates the line charge and
 * totals, and the two date boxes turn a stay into a quantity. The selecting_ flag mutes the grid's
 * current-cell signal while the code moves it, and ready_ holds back total calculation during a
 * reset.
 */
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

#include "core/moneytext.h"
#include "core/systemsettings.h"
#include "data/gridconfig.h"
#include "receipts/entrylists.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptload.h"
#include "receipts/ui/entrywidgets.h"
#include "widgets/datetimepickerdialog.h"
#include "widgets/fieldfit.h"

namespace {
// Quantities, prices and charges stand right, as numbers do in every list.
bool IsNumberColumn(const QString &identity) {
  return identity == EntryColumn::Qty || identity == EntryColumn::Price || identity == EntryColumn::Amount;
}

// Entry 0 is the line-number column. A configuration is usable only when it holds nine columns
// that include each of the other eight identities.
const QStringList kDefaultColumns = {QStringLiteral("序"), EntryColumn::Room,   EntryColumn::InDate,
                                     EntryColumn::OutDate, EntryColumn::Qty,    EntryColumn::Unit,
                                     EntryColumn::Price,   EntryColumn::Amount, EntryColumn::Remark};
// These widths line up by index with kDefaultColumns.
const int kDefaultWidths[] = {30, 90, 125, 125, 60, 50, 70, 80, 150};

QLabel *plainLabel(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}
}  // namespace

DetailEntryFrame::DetailEntryFrame(QWidget *parent) : EntryFrameBase(0, parent) {
  setObjectName(QStringLiteral("Frame_SS_Sale_ShowDetail1"));
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  root->setSpacing(4);

  // Top bar.
  auto *top = new QHBoxLayout;
  modeTitleLabel = new QLabel(QStringLiteral("单据录入"), this);
  modeTitleLabel->setObjectName(QStringLiteral("Label25"));
  modeTitleLabel->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
  top->addWidget(modeTitleLabel);
  top->addStretch(1);
  top->addWidget(plainLabel(QStringLiteral("开单日期："), this));
  top->addWidget(billDateEdit);
  top->addWidget(plainLabel(QStringLiteral("单据编号："), this));
  top->addWidget(billCodeEdit);
  top->addWidget(plainLabel(QStringLiteral("开单人："), this));
  top->addWidget(operatorEdit);
  root->addLayout(top);

  // Header, four fields a row, laid out by layoutHeader().
  headerPanel_ = new QWidget(this);
  headerPanel_->setObjectName(QStringLiteral("Panel6"));
  headerPanel_->setMinimumHeight(90);
  const QList<QPair<QString, QWidget *>> fields = {
      {QStringLiteral("客户名称"), customerBox},      {QStringLiteral("联系人"), contactEdit},
      {QStringLiteral("联系电话"), phoneEdit},        {QStringLiteral("地址"), addressEdit},
      {QStringLiteral("证件号码"), idCardEdit_},      {QStringLiteral("主管"), supervisorBox},
      {QStringLiteral("会计"), accountantBox_},       {QStringLiteral("收款人"), payeeBox},
      {QStringLiteral("收款方式"), paymentMethodBox}, {QStringLiteral("备注"), remarkBox}};
  for (const auto &f : fields) {
    QLabel *l = addLabel(f.first, headerPanel_, f.first == QLatin1String("客户名称"));
    // The header panel has no layout. The fields are positioned by hand in layoutHeader, relative
    // to this panel.
    f.second->setParent(headerPanel_);
    headerFields_.append({l, f.second});
  }
  root->addWidget(headerPanel_);

  // Line grid.
  auto *table = new QTableWidget(this);
  lineGrid = table;
  table->setObjectName(QStringLiteral("StringGrid1"));
  table->setToolTip(QStringLiteral("单击右键可删除当前行数据"));
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(22);
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Editors never open by themselves. onCurrentCellChanged either shows an overlay box or calls
  // editItem.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(true);
  delegate_ = new LineCellDelegate(table);
  table->setItemDelegate(delegate_);
  root->addWidget(table, 1);

  // The boxes are children of the viewport, so visualItemRect coordinates can place them directly
  // over a cell.
  roomBox = new DropBox(QStringLiteral("BoxGoods"), table->viewport());
  checkInBox = new DropBox(QStringLiteral("BoxInDate"), table->viewport());
  checkOutBox = new DropBox(QStringLiteral("BoxOutDate"), table->viewport());
  unitBox = new NameBox(QStringLiteral("BoxUnit"), table->viewport());
  lineRemarkBox_ = new NameBox(QStringLiteral("BoxRemark"), table->viewport());
  for (QComboBox *b :
       {static_cast<QComboBox *>(roomBox), static_cast<QComboBox *>(checkInBox), static_cast<QComboBox *>(checkOutBox),
        static_cast<QComboBox *>(unitBox), static_cast<QComboBox *>(lineRemarkBox_)})
    b->hide();

  lineMenu_ = new QMenu(this);
  lineMenu_->setObjectName(QStringLiteral("PopupMenu2"));
  QAction *clear = lineMenu_->addAction(QStringLiteral("清空当前行数据"));
  connect(clear, &QAction::triggered, this, [this] { ClearCurrentLine(); });
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table, &QWidget::customContextMenuRequested, this,
          [this, table](const QPoint &p) { lineMenu_->popup(table->viewport()->mapToGlobal(p)); });

  // Footer.
  footerPanel_ = new QWidget(this);
  footerPanel_->setObjectName(QStringLiteral("Panel10"));
  auto *foot = new QHBoxLayout(footerPanel_);
  foot->setContentsMargins(0, 0, 0, 0);
  const QList<QPair<QString, QLineEdit *>> amounts = {
      {QStringLiteral("其它费用"), otherChargesEdit}, {QStringLiteral("押金"), depositEdit},
      {QStringLiteral("优惠金额"), discountEdit},     {QStringLiteral("应收金额"), receivableEdit},
      {QStringLiteral("实收金额"), receivedEdit},     {QStringLiteral("大写金额"), capitalsEdit}};
  for (const auto &a : amounts) {
    foot->addWidget(addLabel(a.first, footerPanel_, a.first == QLatin1String("实收金额")));
    // The amount-in-words field gets three times the stretch of each number field.
    foot->addWidget(a.second, a.second == capitalsEdit ? 3 : 1);
  }
  root->addWidget(footerPanel_);
  root->addWidget(hintLabel_);
  root->addWidget(bottomBar_);

  connect(table, &QTableWidget::currentCellChanged, this, [this](int row, int col) { onCurrentCellChanged(row, col); });
  connect(delegate_, &LineCellDelegate::cellTyped, this, [this](int row, int col, const QString &t) {
    // The delegate's text goes into the item before recalculating. RecalcLine reads the cells, not
    // the editor.
    if (auto *it = grid()->item(row, col)) it->setText(t);
    RecalcLine(row, colIds_.value(col));
  });
  connect(delegate_, &LineCellDelegate::enterPressed, this, [this] { moveNextCell(); });

  connect(roomBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
    // Each keystroke writes the cell and reloads the room list from the new text. The list is not
    // toggled here.
    SetCell(boxRow_, EntryColumn::Room, t);
    searchRooms(false);
  });
  connect(roomBox, &DropBox::dropDown, this, [this] { searchRooms(true); });
  connect(roomList, &PickList::picked, this, [this] { PickRoom(); });
  connect(unitBox->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString &t) { SetCell(boxRow_, EntryColumn::Unit, t); });
  connect(unitBox, QOverload<int>::of(&QComboBox::activated), this,
          [this] { SetCell(boxRow_, EntryColumn::Unit, unitBox->text()); });
  connect(lineRemarkBox_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString &t) { SetCell(boxRow_, EntryColumn::Remark, t); });
  connect(lineRemarkBox_, QOverload<int>::of(&QComboBox::activated), this,
          [this] { SetCell(boxRow_, EntryColumn::Remark, lineRemarkBox_->text()); });
  connect(checkInBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
    SetCell(boxRow_, EntryColumn::InDate, t);
    // Editing either time recomputes the stay quantity from both cells of the line.
    DaysToQty(boxRow_);
  });
  connect(checkOutBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
    SetCell(boxRow_, EntryColumn::OutDate, t);
    DaysToQty(boxRow_);
  });
  connect(checkInBox, &DropBox::dropDown, this, [this] { pickDateTime(checkInBox, 0); });
  connect(checkOutBox, &DropBox::dropDown, this, [this] { pickDateTime(checkOutBox, 1); });

  // The Enter order covers the header and footer only. Enter inside the grid is handled by enterIn
  // and moveNextCell.
  setEnterChain({billDateEdit, billCodeEdit,     operatorEdit,  customerBox,    contactEdit,    phoneEdit,
                 addressEdit,  idCardEdit_,      supervisorBox, accountantBox_, payeeBox,       paymentMethodBox,
                 remarkBox,    otherChargesEdit, depositEdit,   discountEdit,   receivableEdit, receivedEdit,
                 capitalsEdit, saveButton,       previewButton});
  wireCommon();
  resize(1000, 560);
}

QTableWidget *DetailEntryFrame::grid() const { return static_cast<QTableWidget *>(lineGrid); }

QWidget *DetailEntryFrame::goodsBox() const { return roomBox; }

void DetailEntryFrame::loadLineLists(const QStringList &units, const QStringList &remarks) {
  unitBox->setNames(units);
  lineRemarkBox_->setNames(remarks);
}

void DetailEntryFrame::resizeEvent(QResizeEvent *e) {
  EntryFrameBase::resizeEvent(e);
  layoutHeader();
}

void DetailEntryFrame::layoutHeader() {
  // The label gutters take 80 plus three times 102, plus 2, which is 388. At a panel width of 1000
  // that leaves (1000-388)/4 = 153 per field, with a floor of 60.
  const int fieldWidth = qMax(60, (headerPanel_->width() - 388) / 4);
  const int left0 = 80;  // room for the widest label; the last column ends at the panel edge
  for (int i = 0; i < headerFields_.size(); ++i) {
    const int col = i % 4;
    const int row = i / 4;
    // For a field width of 153, column 3 starts at 80 + 3×255 = 845 and ends at 998.
    const int x = left0 + col * (fieldWidth + 102);
    const int y = 4 + row * 28;
    QWidget *field = headerFields_[i].second;
    field->setGeometry(x, y, fieldWidth, 24);
    QLabel *label = headerFields_[i].first;
    label->adjustSize();
    // The label ends one pixel left of its field, with its width taken from its own text.
    label->setGeometry(x - 1 - label->width(), y, label->width(), 24);
  }
}

int DetailEntryFrame::LineCount() const { return grid()->rowCount(); }

QString DetailEntryFrame::Cell(int line, const QString &identity) const {
  const int c = ColumnOf(identity);
  // An unknown identity or a missing item both read as an empty string.
  const QTableWidgetItem *it = c >= 0 ? grid()->item(line, c) : nullptr;
  return it ? it->text() : QString();
}

void DetailEntryFrame::SetCell(int line, const QString &identity, const QString &text) {
  const int c = ColumnOf(identity);
  // Writes to an unknown identity or to a line outside the grid are dropped silently.
  if (c < 0 || line < 0 || line >= LineCount()) return;
  QTableWidgetItem *it = grid()->item(line, c);
  if (!it) {
    it = new QTableWidgetItem;
    grid()->setItem(line, c, it);
  }
  it->setText(text);
  // An editor open on this cell is updated too, so it does not later commit older text over the
  // new value.
  delegate_->updateEditor(line, c, text);
}

void DetailEntryFrame::buildColumns() {
  QList<EntryGridColumn> config = EntryGridColumns();
  QStringList ids;
  for (const auto &c : config) ids << c.identity;
  // The line-number caption itself is not checked. Only the count and the eight data identities
  // are.
  bool usable = config.size() == 9;
  for (const QString &id : kDefaultColumns.mid(1)) usable = usable && ids.contains(id);
  if (!usable) {
    // A damaged configuration falls back to the built-in columns.
    config.clear();
    for (int i = 0; i < kDefaultColumns.size(); ++i)
      config.append({kDefaultWidths[i], kDefaultColumns[i], kDefaultColumns[i]});
  }
  QTableWidget *t = grid();
  // clear() drops the items and headers but keeps the rows. Callers reset the row count and call
  // growLines afterwards.
  t->clear();
  t->setColumnCount(9);
  colIds_.clear();
  QStringList captions;
  for (int k = 0; k < 9; ++k) {
    colIds_ << config[k].identity;
    captions << config[k].caption;
    // A width of 0 or less hides the column, while its identity still keeps its place in colIds_.
    if (config[k].width <= 0) {
      t->setColumnHidden(k, true);
    } else {
      t->setColumnHidden(k, false);
      // A date-time column is never narrower than its text and drop-down editor.
      int width = config[k].width;
      if (config[k].identity == EntryColumn::InDate || config[k].identity == EntryColumn::OutDate)
        width = qMax(width, qMax(DateTimeCellWidth(t), DateTimeBoxWidth(checkInBox)));
      t->setColumnWidth(k, width);
    }
  }
  t->setHorizontalHeaderLabels(captions);
}

// This only ever adds rows and never shrinks the grid. Every new cell gets an item, so Cell,
// SetCell and visualItemRect always have an item to use.
void DetailEntryFrame::growLines(int lines) {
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
        // The number cell is only enabled, so it cannot be selected or edited. Clicks on it are
        // moved to column 1.
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(palette().button());
      } else if (IsNumberColumn(colIds_.value(c))) {
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      t->setItem(r, c, it);
    }
  }
}

void DetailEntryFrame::ResetReceipt() {
  // ready_ is cleared while lines are filled so RecalcTotals and DaysToQty skip the partial state.
  // It is restored before the final selection recalculates the totals.
  const bool ready = ready_;
  ready_ = false;
  curRow_ = 0;
  curCol_ = 1;
  for (QComboBox *b :
       {static_cast<QComboBox *>(roomBox), static_cast<QComboBox *>(checkInBox), static_cast<QComboBox *>(checkOutBox),
        static_cast<QComboBox *>(unitBox), static_cast<QComboBox *>(lineRemarkBox_)})
    b->hide();
  roomList->hide();
  customerList->hide();
  paymentMethodList_->hide();
  captionLabels();
  layoutHeader();
  // The rebuild moves the current cell, and those signals must not place boxes on columns that are
  // half built.
  selecting_ = true;
  buildColumns();
  grid()->setRowCount(0);
  // One line fewer than the rowcnt setting, but at least one. For example, a rowcnt of 10 gives 9
  // lines.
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
  // The snapshot is taken last, after the selection has recalculated the totals, so it matches
  // what is shown.
  takeSnapshot();
}

void DetailEntryFrame::fillFromStored(const Receipt &r, bool copy) {
  // A copy keeps the new receipt's own date, code and operator and takes everything else from the
  // stored one. Only a real load records billNumber_.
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
  roomsTotal_ = r.roomsTotal;
  // A receipt stored with more lines than the grid now has keeps them all:
  // a save writes the lines back from the grid.
  const bool selecting = selecting_;
  selecting_ = true;
  growLines(r.lines.size());
  selecting_ = selecting;
  // The bound on LineCount() only matters if growLines could not reach r.lines.size().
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

// Every grid line is returned, empty ones included, and the checker decides which lines count.
Receipt DetailEntryFrame::Collect() const {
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

ReceiptCheck DetailEntryFrame::Check(const Receipt &r, int *lineCount) const {
  QMap<QString, QString> captions;
  // Captions are keyed by identity, so messages can use the configured header text. A column
  // without a header item falls back to its identity.
  for (int k = 0; k < colIds_.size(); ++k) {
    const QTableWidgetItem *h = grid()->horizontalHeaderItem(k);
    captions.insert(colIds_[k], h ? h->text() : colIds_[k]);
  }
  return CheckDetailReceipt(r, modify_, {CurrentSettings().selectphone, CurrentSettings().editminus}, captions,
                            lineCount);
}

void DetailEntryFrame::focusCheck(const ReceiptCheck &c) {
  // A problem tied to a line and column selects that cell. It also recalculates the amount when
  // the check asks for that.
  if (c.line >= 0 && !c.column.isEmpty()) {
    SelectCell(c.line, c.column);
    if (c.recalculate) RecalcLine(c.line, EntryColumn::Amount);
    return;
  }
  EntryFrameBase::focusCheck(c);
}

void DetailEntryFrame::FocusFirstField() { focusEnd(customerBox); }

QComboBox *DetailEntryFrame::boxForColumn(const QString &id) const {
  if (id == EntryColumn::Room) return roomBox;
  if (id == EntryColumn::InDate) return checkInBox;
  if (id == EntryColumn::OutDate) return checkOutBox;
  if (id == EntryColumn::Unit) return unitBox;
  if (id == EntryColumn::Remark) return lineRemarkBox_;
  return nullptr;
}

void DetailEntryFrame::SelectCell(int line, const QString &identity) {
  const int c = ColumnOf(identity);
  if (c >= 0) selectCellAt(line, c);
}

void DetailEntryFrame::selectCellAt(int row, int col) {
  // Column 0 and cells out of range are refused. When the cell is already current, setCurrentCell
  // is skipped, but the box is still placed again below.
  if (row < 0 || row >= LineCount() || col < 1 || col >= colIds_.size()) return;
  QTableWidget *t = grid();
  if (t->currentRow() != row || t->currentColumn() != col) {
    selecting_ = true;
    t->setCurrentCell(row, col);
    selecting_ = false;
  }
  onCurrentCellChanged(row, col);
}

void DetailEntryFrame::onCurrentCellChanged(int row, int col) {
  // Negative indexes arrive when the grid loses its current cell, for example on clear().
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
  // boxRow_ is the row the overlay boxes write to through their textEdited and picked handlers.
  boxRow_ = row;
  // The new box (or the grid) takes the focus before the old box hides, so
  // hiding a focused box can't move the grid's current cell on its own.
  if (box) {
    const QRect rect = t->visualItemRect(t->item(row, col));
    // One extra pixel each way covers the grid line, so the box hides the cell border.
    box->setGeometry(rect.left(), rect.top(), rect.width() + 1, rect.height() + 1);
    box->raise();
    box->show();
    box->setEditText(Cell(row, id));
    focusEnd(box);
  } else {
    t->setFocus();
  }
  for (QComboBox *b :
       {static_cast<QComboBox *>(roomBox), static_cast<QComboBox *>(checkInBox), static_cast<QComboBox *>(checkOutBox),
        static_cast<QComboBox *>(unitBox), static_cast<QComboBox *>(lineRemarkBox_)})
    if (b != box) b->hide();
  if (id == EntryColumn::Room)
    placeGoodsList();
  else
    roomList->hide();
  // Number columns have no box, so their delegate editor is opened directly, since the grid's own
  // edit triggers are off.
  if (!box && t->isVisible()) {
    if (QTableWidgetItem *it = t->item(row, col)) t->editItem(it);
  }
  // Entering a cell also refreshes the totals. Only a quantity, price or amount column
  // recalculates the line charge.
  RecalcLine(row, id);
}

void DetailEntryFrame::RecalcLine(int line, const QString &identity) {
  // A charge is worked out only for lines with a room. If LineChargeText fails, the old amount
  // stays.
  if (!Cell(line, EntryColumn::Room).isEmpty() &&
      (identity == EntryColumn::Qty || identity == EntryColumn::Price || identity == EntryColumn::Amount)) {
    QString charge;
    if (LineChargeText(Cell(line, EntryColumn::Qty), Cell(line, EntryColumn::Price), &charge))
      SetCell(line, EntryColumn::Amount, charge);
  }
  RecalcTotals();
}

void DetailEntryFrame::RecalcTotals() {
  // Until ready_ is set, the receivable field is left as it is.
  if (!ready_) return;
  roomsTotal_ = SumLineCharges(Collect().lines);
  receivableEdit->setText(
      ReceivableText(roomsTotal_, otherChargesEdit->text(), depositEdit->text(), discountEdit->text()));
}

void DetailEntryFrame::DaysToQty(int line) {
  if (!ready_) return;
  QString qty;
  if (!StayQuantity(Cell(line, EntryColumn::InDate), Cell(line, EntryColumn::OutDate), CurrentSettings().calchours,
                    &qty))
    return;
  SetCell(line, EntryColumn::Qty, qty);
  // A new quantity at a known price gives a new charge and new totals.
  if (!Cell(line, EntryColumn::Price).isEmpty()) RecalcLine(line, EntryColumn::Qty);
}

void DetailEntryFrame::pickDateTime(DropBox *box, int kind) {
  // Cancelling the picker leaves the box unchanged, but the quantity is still recomputed from the
  // cells.
  const QString chosen = PickDateTimeText(kind, box);
  if (!chosen.isEmpty()) {
    box->setText(chosen);
    SetCell(boxRow_, kind == 0 ? EntryColumn::InDate : EntryColumn::OutDate, chosen);
  }
  DaysToQty(boxRow_);
}

void DetailEntryFrame::searchRooms(bool toggle) {
  // The drop arrow acts as a toggle: a second press closes an open list instead of searching
  // again.
  if (toggle && roomList->isVisible()) {
    roomList->hide();
    return;
  }
  // The search text is captured now. Later pages are fetched with that same text even if the box
  // changes.
  roomList->setPages([text = roomBox->text()](int offset, int limit) { return SearchRooms(text, offset, limit); },
                     kSearchPageRows);
  placeGoodsList();
  roomList->show();
  roomList->raise();
  if (toggle) focusEnd(roomBox);
}

void DetailEntryFrame::placeGoodsList() {
  QTableWidget *t = grid();
  const int col = ColumnOf(EntryColumn::Room);
  if (col < 0 || boxRow_ >= LineCount()) return;
  const QRect cell = t->visualItemRect(t->item(boxRow_, col));
  const int top = cell.top();
  // With too little room below, the list opens above the row. For example, a viewport 300 high and
  // a row top of 220 leave 80, which is at most 90, so y = 100. Otherwise it opens 22 below the
  // row's top.
  const int y = t->viewport()->height() - top <= 90 ? top - 120 : top + 22;
  const QPoint p = t->viewport()->mapTo(this, QPoint(cell.left(), y));
  roomList->setGeometry(p.x(), p.y(), 333, 120);
}

void DetailEntryFrame::PickRoom() {
  const int line = boxRow_;
  // Picking from an empty list keeps the typed room and fills only price 0 and quantity 1.
  if (roomList->isEmptyList()) {
    SetCell(line, EntryColumn::Price, QStringLiteral("0"));
    SetCell(line, EntryColumn::Qty, QStringLiteral("1"));
  } else {
    const QVariantMap row = roomList->selectedRow();
    SetCell(line, EntryColumn::Room, row.value(QStringLiteral("tablecode")).toString());
    // Picking a room also sets check-in to now.
    SetCell(line, EntryColumn::InDate, EntryDateTimeText(QDateTime::currentDateTime()));
    SetCell(line, EntryColumn::Price, EditableAmountText(row.value(QStringLiteral("price")).toDouble()));
    SetCell(line, EntryColumn::Unit, row.value(QStringLiteral("unit_name")).toString());
    SetCell(line, EntryColumn::Qty, QStringLiteral("1"));
    roomBox->setText(Cell(line, EntryColumn::Room));
  }
  RecalcLine(line, EntryColumn::Amount);
  roomList->hide();
  moveNextCell();
}

void DetailEntryFrame::ClearCurrentLine() {
  // Column 0 is skipped. Selecting the cell again reloads the box with the cleared text.
  for (int c = 1; c < colIds_.size(); ++c) SetCell(curRow_, colIds_[c], QString());
  selectCellAt(curRow_, curCol_);
  RecalcTotals();
}

void DetailEntryFrame::moveNextCell() {
  const int last = colIds_.size() - 1;
  const int lastRow = LineCount() - 1;
  int row = curRow_;
  int col = curCol_;
  // From the last column the move wraps to column 1 of the next line. From the last line it leaves
  // for the footer.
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

int DetailEntryFrame::lastShownColumn() const {
  int c = colIds_.size() - 1;
  while (c > 1 && grid()->isColumnHidden(c)) --c;
  return c;
}

void DetailEntryFrame::movePreviousCell() {
  int row = curRow_;
  int c = curCol_ - 1;
  while (c >= 1 && grid()->isColumnHidden(c)) --c;
  if (c < 1) {
    // The first cell of the first line leads back to the header's remark field.
    if (row == 0) {
      // Before the first cell: back to the header's last field.
      roomList->hide();
      focusField(remarkBox);
      return;
    }
    --row;
    // Going back past column 1 lands on the last visible column of the line above.
    c = lastShownColumn();
  }
  selectCellAt(row, c);
}

void DetailEntryFrame::leaveLines() {
  roomList->hide();
  focusField(otherChargesEdit);
}

bool DetailEntryFrame::keyIn(QWidget *w, QKeyEvent *k) {
  // Only Shift, Ctrl and Alt count, so keypad and meta modifiers do not change which key is
  // matched.
  const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  const bool tab = k->key() == Qt::Key_Tab && mods == Qt::NoModifier;
  const bool backtab = k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
  // This also covers the overlay boxes, which are children of the grid's viewport.
  if (w == lineGrid || lineGrid->isAncestorOf(w)) {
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
  if (tab && w == remarkBox) {
    // Without a Room column, ColumnOf returns -1 and qMax turns it into column 1.
    selectCellAt(curRow_, qMax(1, ColumnOf(EntryColumn::Room)));
    return true;
  }
  if (backtab && w == otherChargesEdit) {
    // Shift+Tab from the footer lands on the last visible cell of the last line.
    selectCellAt(LineCount() - 1, lastShownColumn());
    return true;
  }
  return false;
}

bool DetailEntryFrame::enterIn(QWidget *w) {
  if (w == receivedEdit) {
    moveFocusOn(capitalsEdit);  // the received amount is the last to type: on to the save button
    return true;
  }
  if (w == remarkBox) {
    selectCellAt(curRow_, qMax(1, ColumnOf(EntryColumn::Room)));
    return true;
  }
  if (w == roomBox) {
    // With the list open, Enter picks the selected room. An empty box ends line entry.
    if (roomList->isVisible()) {
      PickRoom();
    } else if (roomBox->text().isEmpty()) {
      leaveLines();  // an empty line ends the lines: on to the footer
    } else {
      moveNextCell();
    }
    return true;
  }
  // Enter in any other line box, or in the grid itself, moves to the next cell.
  if (w == checkInBox || w == checkOutBox || w == unitBox || w == lineRemarkBox_ || w == lineGrid) {
    moveNextCell();
    return true;
  }
  return false;
}

void DetailEntryFrame::afterCustomerPicked(bool emptyList) {
  // An empty customer list goes on to the contact field. A real pick jumps ahead to the
  // supervisor.
  focusEnd(emptyList ? static_cast<QWidget *>(contactEdit) : supervisorBox);
}

void DetailEntryFrame::leftField(QWidget *w) {
  if (w == roomBox) {
    const int line = boxRow_;
    // Leaving a filled room box fills a missing price with 0 and a missing quantity with 1, then
    // works out the amount.
    if (!Cell(line, EntryColumn::Room).isEmpty()) {
      if (Cell(line, EntryColumn::Price).isEmpty()) SetCell(line, EntryColumn::Price, QStringLiteral("0"));
      if (Cell(line, EntryColumn::Qty).isEmpty()) SetCell(line, EntryColumn::Qty, QStringLiteral("1"));
      RecalcLine(line, EntryColumn::Amount);
    }
  } else if (w == checkInBox || w == checkOutBox) {
    auto *box = static_cast<DropBox *>(w);
    // Text that does not parse as a date-time is cleared from both the box and the cell. An empty
    // box is left alone.
    if (!box->text().isEmpty() && !ParseEntryDateTime(box->text()).isValid()) {
      box->setText(QString());
      SetCell(boxRow_, w == checkInBox ? EntryColumn::InDate : EntryColumn::OutDate, QString());
    }
  }
}
