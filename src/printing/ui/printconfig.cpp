/*
 * Holds the three print style dialogs. PrintStyleListDialog shows the rows from LoadPrintStyles in
 * a grid and keeps rows_ parallel to the grid rows. Each of its buttons acts on current(), and
 * most end with reload, which reads the styles again and reselects the previous style by recId.
 * PrintStyleEditDialog edits or creates one style: name, title and default flag are saved through
 * SaveModifiedStyle or SaveNewStyle, while the printer and offset are stored separately with
 * SaveStylePaper under the style's recId. BlankReceiptPrintDialog hands a chosen style and a
 * checked copy count to PrintBill as a blank form.
 */
#include "printing/ui/printconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/failurereason.h"
#include "data/messages.h"
#include "printing/calibrationpage.h"
#include "printing/receiptprint.h"
#include "printing/report/reportxml.h"
#include "printing/stylepaper.h"
#include "printing/ui/printbill.h"
#include "printing/ui/reportpreview.h"

namespace {

// Not auto-default, so pressing Enter in a field does not click the button; EnterMovesTo decides
// where Enter goes instead.
QPushButton *Button(QWidget *parent, const char *name, const QString &caption) {
  auto *b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// maxLength caps the text in characters, whether it is typed or set by code.
QLineEdit *Edit(QWidget *parent, const char *name, int maxLength) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMaxLength(maxLength);
  return e;
}

// Enter in `from` moves the focus to `to`.
void EnterMovesTo(QLineEdit *from, QWidget *to) {
  QObject::connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
}

}  // namespace

// ---------------------------------------------------------------- style list

PrintStyleListDialog::PrintStyleListDialog(QWidget *parent) : QDialog(parent) {
  setObjectName("TForm_PR_PrintConfig");
  setWindowTitle(QStringLiteral("打印配置"));
  // Four columns, filled by reload in the order of its cells list.
  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName("DBGridEh6");
  grid_->setHorizontalHeaderLabels({QStringLiteral("样式名称"), QStringLiteral("自定义抬头"),
                                    QStringLiteral("打印文件"), QStringLiteral("默认样式")});
  const int widths[] = {110, 70, 90, 60};
  // Widths are scaled by 3/2 in integer arithmetic, so 110 becomes 165 pixels and 70 becomes 105.
  for (int i = 0; i < 4; ++i) grid_->setColumnWidth(i, widths[i] * 3 / 2);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setAlternatingRowColors(true);
  grid_->verticalHeader()->hide();
  grid_->setStyleSheet(
      QStringLiteral("QTableWidget { alternate-background-color: #ffffe1; }"
                     "QTableWidget::item:selected { background: aqua; color: black; }"));
  grid_->setMinimumSize(520, 300);

  auto *buttons = new QVBoxLayout;
  struct Spec {
    const char *name;
    QString caption;
    // A member-function pointer, so the loop below can connect each button to its handler.
    void (PrintStyleListDialog::*slot)();
  };
  const Spec specs[] = {{"BitBtn1", QStringLiteral("编辑打印样式"), &PrintStyleListDialog::designStyle},
                        {"BitBtn2", QStringLiteral("新增样式"), &PrintStyleListDialog::addStyle},
                        {"BitBtn8", QStringLiteral("修改抬头"), &PrintStyleListDialog::editStyle},
                        {"BitBtn11", QStringLiteral("导入收据"), &PrintStyleListDialog::importStyle},
                        {"BitBtn4", QStringLiteral("导出样式"), &PrintStyleListDialog::exportStyle},
                        {"BitBtn9", QStringLiteral("恢复默认样式"), &PrintStyleListDialog::restoreDefaultStyle},
                        {"BitBtn7", QStringLiteral("删除样式"), &PrintStyleListDialog::deleteStyle}};
  for (const Spec &s : specs) {
    QPushButton *b = Button(this, s.name, s.caption);
    connect(b, &QPushButton::clicked, this, s.slot);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  QPushButton *close = Button(this, "BitBtn3", QStringLiteral("退出(&C)"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);

  auto *layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  // SetFixedSize gives the dialog its layout's size hint and stops the user from resizing it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  reload();
}

void PrintStyleListDialog::reload() {
  // The recId of the row that was current before reloading, or 0 when no row was current.
  const int keep = current() ? current()->recId : 0;
  rows_ = LoadPrintStyles();
  grid_->setRowCount(rows_.size());
  // The selection defaults to the first row and moves to the row whose recId matches keep. On an
  // empty list it stays -1, so nothing is selected.
  int select = rows_.isEmpty() ? -1 : 0;
  for (int r = 0; r < rows_.size(); ++r) {
    const StyleRow &s = rows_[r];
    const QStringList cells = {s.stylename, s.mydefineName, s.printFile,
                               s.defaultstyle ? QStringLiteral("是") : QString()};
    // The items are recreated on every reload; setItem passes ownership to the table, which
    // deletes any item it replaces.
    for (int c = 0; c < 4; ++c) grid_->setItem(r, c, new QTableWidgetItem(cells[c]));
    if (s.recId == keep) select = r;
  }
  if (select >= 0) grid_->selectRow(select);
}

const StyleRow *PrintStyleListDialog::current() const {
  const int r = grid_->currentRow();
  // The returned pointer points into rows_ and is valid only until the next reload replaces that
  // list.
  return r >= 0 && r < rows_.size() ? &rows_[r] : nullptr;
}

void PrintStyleListDialog::designStyle() {
  const StyleRow *s = current();
  if (!s) return;
  if (s->printFile.isEmpty()) {
    ShowHint(QStringLiteral("请选择您要编辑的报表！"));
    return;
  }
  if (!QFileInfo::exists(PrintTemplatePath(s->printFile))) {
    ShowHint(QStringLiteral("报表文件不存在或丢失！"));
    return;
  }
  // design is true, so saleid, billcode and copies are ignored; PrintBill checks the template file
  // again itself.
  PrintBill(true, 0, QString(), s->recId, 1, this);
}

void PrintStyleListDialog::addStyle() {
  // A null row with no import path creates a style from scratch; reload runs whether the dialog
  // was saved or cancelled.
  PrintStyleEditDialog edit(nullptr, QString(), this);
  edit.exec();
  reload();
}

void PrintStyleListDialog::editStyle() {
  const StyleRow *s = current();
  if (!s) return;
  PrintStyleEditDialog edit(s, QString(), this);
  edit.exec();
  reload();
}

void PrintStyleListDialog::importStyle() {
  const QString file = ChooseOpenFile(this, QStringLiteral("导入收据"), QStringLiteral("*.fr3 *.FR3"));
  if (file.isEmpty()) return;
  // An import opens new mode with the chosen file, whose base name the dialog offers as the style
  // name.
  PrintStyleEditDialog edit(nullptr, file, this);
  edit.exec();
  reload();
}

void PrintStyleListDialog::exportStyle() {
  const StyleRow *s = current();
  if (!s) return;
  // Suggests the style's name plus .fr3 in the home directory.
  const QString target = ChooseSaveFile(this, QStringLiteral("导出样式"), QDir::home().filePath(s->stylename + ".fr3"),
                                        QStringLiteral("*.fr3 *.FR3"));
  if (target.isEmpty()) return;
  QString reason;
  if (ExportStyleTemplate(s->printFile, target, &reason))
    ShowHint(QStringLiteral("导出成功！"));
  else
    ShowHint(FailureWithReason(QStringLiteral("导出失败！"), reason));
}

void PrintStyleListDialog::restoreDefaultStyle() {
  const StyleRow *s = current();
  if (!s) return;
  if (!AskYesNo(QStringLiteral("是否确定恢复默认样式？"))) return;
  // The text returned by RestoreStyleTemplate is shown as it is, whether it reports success or
  // failure.
  ShowHint(RestoreStyleTemplate(s->printFile));
}

void PrintStyleListDialog::deleteStyle() {
  const StyleRow *s = current();
  if (!s) return;
  if (!AskYesNo(QStringLiteral("是否确定删除？"))) return;
  // reload runs even after a failed delete, so the grid always matches the stored styles.
  if (!DeleteStyle(*s)) ShowHint(QStringLiteral("删除失败！"));
  reload();
}

// ---------------------------------------------------------------- edit dialog

PrintStyleEditDialog::PrintStyleEditDialog(const StyleRow *row, const QString &importPath, QWidget *parent)
    : QDialog(parent), modify_(row != nullptr), importPath_(importPath) {
  // row_ holds a copy, so the dialog does not depend on the list's rows_ pointer after it is
  // built.
  if (row) row_ = *row;
  setObjectName("TForm_PR_PrintConfig_Edit1");
  setWindowTitle(QStringLiteral("编辑样式"));
  type_ = new QComboBox(this);
  type_->setObjectName("ComboBox1");
  type_->clear();
  type_->addItem(QStringLiteral("收据"));
  type_->setCurrentIndex(0);
  // A single item, disabled: the type is shown but cannot be changed.
  type_->setEnabled(false);
  name_ = Edit(this, "Edit1", 50);
  title_ = Edit(this, "Edit2", 50);
  // Read-only: the 10-character typing limit never applies, and a limit
  // would cut the shown "ss_sale12.fr3".
  file_ = Edit(this, "Edit3", 255);
  file_->setReadOnly(true);
  default_ = new QCheckBox(QStringLiteral("默认样式"), this);
  default_->setObjectName("CheckBox1");
  // Printer and offset belong to this workstation (config.ini).
  printer_ = new QComboBox(this);
  printer_->setObjectName("printerBox");
  // Each entry's data is the name that save stores. The shown text can differ from it, as with the
  // unavailable printer added below.
  printer_->addItem(QStringLiteral("（系统默认打印机）"), QString());
  for (const QString &p : QPrinterInfo::availablePrinterNames()) printer_->addItem(p, p);
  offsetX_ = Edit(this, "offsetXEdit", 10);
  offsetY_ = Edit(this, "offsetYEdit", 10);
  offsetX_->setToolTip(QStringLiteral("正数向右移，单位毫米，精确到 0.1"));
  offsetY_->setToolTip(QStringLiteral("正数向下移，单位毫米，精确到 0.1"));
  QPushButton *calibrate = Button(this, "calibrationButton", QStringLiteral("打印校准页"));
  QPushButton *save = Button(this, "BitBtn2", QStringLiteral("保存(&S)"));
  QPushButton *cancel = Button(this, "BitBtn3", QStringLiteral("取消(&C)"));

  auto *form = new QFormLayout;
  auto grey = [this](const QString &text) {
    auto *l = new QLabel(text, this);
    l->setStyleSheet(QStringLiteral("color: gray;"));
    return l;
  };
  form->addRow(grey(QStringLiteral("样式类型：")), type_);
  form->addRow(QStringLiteral("样式名称："), name_);
  form->addRow(QStringLiteral("自定义抬头："), title_);
  form->addRow(grey(QStringLiteral("打印文件：")), file_);
  form->addRow(QString(), default_);
  form->addRow(QStringLiteral("打印机："), printer_);
  form->addRow(QStringLiteral("水平偏移(mm)："), offsetX_);
  form->addRow(QStringLiteral("垂直偏移(mm)："), offsetY_);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(calibrate);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  if (modify_) {
    name_->setText(row_.stylename);
    title_->setText(row_.mydefineName);
    file_->setText(row_.printFile);
    default_->setChecked(row_.defaultstyle);
    const StylePaper paper = ReadStylePaper(row_.recId);
    // A stored printer this machine lacks is added with a marked caption but keeps its own name as
    // data, so saving without a change keeps it.
    if (!paper.printer.isEmpty() && printer_->findData(paper.printer) < 0)
      printer_->addItem(paper.printer + QStringLiteral("（不可用）"), paper.printer);
    // findData returns -1 when nothing matches, and qMax turns that into the first entry.
    printer_->setCurrentIndex(qMax(0, printer_->findData(paper.printer)));
    // Offsets are shown with one decimal, so an offset of 2 appears as 2.0.
    offsetX_->setText(QString::number(paper.offset.x(), 'f', 1));
    offsetY_->setText(QString::number(paper.offset.y(), 'f', 1));
  } else {
    offsetX_->setText(QStringLiteral("0.0"));
    offsetY_->setText(QStringLiteral("0.0"));
    title_->setText(QStringLiteral("收据"));
    // completeBaseName drops only the last suffix, so a.b.fr3 gives a.b.
    if (!importPath_.isEmpty()) name_->setText(QFileInfo(importPath_).completeBaseName());
  }
  EnterMovesTo(name_, title_);
  EnterMovesTo(title_, file_);
  EnterMovesTo(file_, save);
  connect(save, &QPushButton::clicked, this, &PrintStyleEditDialog::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(calibrate, &QPushButton::clicked, this, &PrintStyleEditDialog::printCalibrationPage);
}

// Checks X first, then Y. The first value ParseOffset rejects gets the hint, the focus and a full
// selection, and mm is left untouched.
bool PrintStyleEditDialog::typedOffset(QPointF *mm) {
  double x = 0, y = 0;
  for (QLineEdit *e : {offsetX_, offsetY_}) {
    if (!ParseOffset(e->text(), e == offsetX_ ? &x : &y)) {
      ShowHint(QStringLiteral("偏移量应为 -50 至 50 之间的毫米数！"));
      e->setFocus();
      e->selectAll();
      return false;
    }
  }
  *mm = QPointF(x, y);
  return true;
}

void PrintStyleEditDialog::printCalibrationPage() {
  QPointF offset;
  if (!typedOffset(&offset)) return;
  // The page has the size of the style's form (the source's for a new style).
  const QString path =
      modify_ ? PrintTemplatePath(row_.printFile) : (importPath_.isEmpty() ? SampleTemplatePath() : importPath_);
  report::ReportTemplate form;
  QString error;
  if (!report::LoadTemplateFile(path, &form, &error)) {
    ShowMessage(MsgKind::Error, QStringLiteral("提示"), error);
    return;
  }
  // Only the first page's width and height are used.
  report::PreparedReport page = CalibrationReport(form.pages.first().width(), form.pages.first().height());
  // The calibration page goes to the printer and offset currently in the dialog, even though they
  // are not saved yet.
  page.paper.printerName = printer_->currentData().toString();
  page.paper.offset = offset;
  page.paper.documentName = QStringLiteral("打印校准页");
  // PrintPrepared skips the preview and records nothing.
  if (!PrintPrepared(page, &error))
    ShowMessage(MsgKind::Error, QStringLiteral("提示"),
                QStringLiteral("打印失败！") + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
}

void PrintStyleEditDialog::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // Gives the name field focus with nothing selected and the cursor at the end, so typing adds to
  // the name.
  name_->setFocus();
  name_->deselect();
  name_->end(false);
}

void PrintStyleEditDialog::save() {
  QPointF offset;
  if (!typedOffset(&offset)) return;
  const QString name = name_->text();
  // An empty message means the save succeeded; any other text is shown as a hint and the dialog
  // stays open.
  const QString message = modify_ ? SaveModifiedStyle(row_, name, title_->text(), default_->isChecked())
                                  : SaveNewStyle(name, title_->text(), default_->isChecked(), importPath_);
  if (!message.isEmpty()) {
    ShowHint(message);
    // Only the two name errors move the focus to the name field.
    if (message == QStringLiteral("样式名称不能为空！") || message == QStringLiteral("样式名称重复！"))
      name_->setFocus();
    return;
  }
  // A new style's recId is not known yet, so it is looked up by name among the reloaded styles,
  // and the last match wins. If the resulting recId is not positive, the printer and offset are
  // skipped and the dialog still closes.
  int recId = row_.recId;
  if (!modify_)
    for (const StyleRow &r : LoadPrintStyles())
      if (r.stylename == name) recId = r.recId;
  if (recId > 0 && !SaveStylePaper(recId, StylePaper{printer_->currentData().toString(), offset})) {
    ShowHint(QStringLiteral("打印机和偏移量保存失败！"));
    return;
  }
  accept();
}

// ---------------------------------------------------------------- blank receipts

BlankReceiptPrintDialog::BlankReceiptPrintDialog(QWidget *parent) : QDialog(parent) {
  setObjectName("TForm_SS_PrintNullBill");
  setWindowTitle(QStringLiteral("打印空白单据"));
  styles_ = new QComboBox(this);
  styles_->setObjectName("BoxPrintStyle");
  styles_->setToolTip(QStringLiteral("打印样式"));
  styles_->setMaxVisibleItems(12);
  for (const StyleRow &s : LoadPrintStyles()) styles_->addItem(s.stylename, s.recId);
  // With no styles the combo stays empty and currentIndex is -1, which print checks.
  if (styles_->count() > 0) styles_->setCurrentIndex(0);
  copies_ = Edit(this, "Edit2", 50);
  copies_->setText(QStringLiteral("1"));
  QPushButton *print = Button(this, "BitBtn2", QStringLiteral("打印(&P)"));
  QPushButton *close = Button(this, "BitBtn3", QStringLiteral("退出(&C)"));

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("打印样式："), styles_);
  form->addRow(QStringLiteral("打印份数："), copies_);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(close);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  // A copy count that is not a whole number of at least 1 becomes "1".
  connect(copies_, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const int n = copies_->text().trimmed().toInt(&ok);
    // For example "0", "-2" or "abc" become "1". " 3 " is left as typed, because only the check
    // trims it.
    if (!ok || n < 1) copies_->setText(QStringLiteral("1"));
  });
  EnterMovesTo(copies_, print);
  connect(print, &QPushButton::clicked, this, &BlankReceiptPrintDialog::print);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  copies_->setFocus();
}

void BlankReceiptPrintDialog::print() {
  if (styles_->currentIndex() < 0) {
    ShowHint(QStringLiteral("请先新增打印样式！"));
    return;
  }
  bool ok = false;
  // Parsed again at print time; text that is not valid still falls back to 1.
  int copies = copies_->text().trimmed().toInt(&ok);
  if (!ok || copies < 1) {
    copies = 1;
    copies_->setText(QStringLiteral("1"));
  }
  // saleid -1 asks PrintBill for a blank form; billcode is empty, so the job is named after the
  // style.
  PrintBill(false, -1, QString(), styles_->currentData().toInt(), copies, this);
}
