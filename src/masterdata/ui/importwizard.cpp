/*
 * A three-step import dialog built on a QStackedWidget. Step 1 picks the kind, the file and the
 * sheet. Step 2 maps each field of the kind to a sheet column through one combo box per row. Step
 * 3 runs an ImportRun and lists each row's result as a success or an error. mode_ follows
 * kindBox_, workbook_ is opened by ChooseFile, and sheet_ is read by prepareMatching and handed to
 * the run. While a run is active, going back, 退出, the close event and Escape are all refused. The
 * file dialog and the desktop opener are reached through replaceable static function objects.
 */
#include "masterdata/ui/importwizard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/session.h"
#include "data/messages.h"
#include "masterdata/import/importkinds.h"
#include "masterdata/import/importlog.h"
#include "masterdata/import/importrun.h"
#include "masterdata/import/importtemplates.h"

namespace {

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <typename T>
T *named(T *widget, const char *name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel *label(const QString &text, const char *name) { return named(new QLabel(text), name); }

// A flat one-column list whose right-click opens the wizard's export menu.
QTreeWidget *resultList(const QString &caption, int width, const char *name) {
  auto *list = named(new QTreeWidget, name);
  list->setColumnCount(1);
  list->setHeaderLabels({caption});
  list->setColumnWidth(0, width);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setToolTip(QStringLiteral("单击右键导出"));
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  return list;
}

// Collects the text of each top-level row, in order, for writing to a file.
QStringList lines(QTreeWidget *list) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
  return out;
}

}  // namespace

// The function object is created once and returned by reference, so assigning to it changes every
// later browse. An empty result means the dialog was cancelled.
std::function<QString(QWidget *)> &ImportWizard::FileChooser() {
  static std::function<QString(QWidget *)> chooser = [](QWidget *parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开"), QString(),
                                        QStringLiteral("Excel文件(*.xls,*.xlsx,*.csv) (*.xls *.xlsx *.csv)"));
  };
  return chooser;
}

std::function<bool(const QString &)> &ImportWizard::FileOpener() {
  static std::function<bool(const QString &)> opener = [](const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  return opener;
}

ImportWizard::ImportWizard(int mode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mode_(mode) {
  setObjectName(QStringLiteral("Form_AA_InToData_Excel3"));
  setWindowTitle(QStringLiteral("数据导入"));
  // The dialog is not deleted on close, so the object outlives close() and stays with whoever
  // created it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(511, 350);

  steps_ = new QStackedWidget;
  auto *first = new QWidget;
  auto *firstLayout = new QHBoxLayout(first);
  firstLayout->setContentsMargins(0, 0, 0, 0);
  auto *picture = named(new QLabel(QStringLiteral("Excel\n数据导入")), "Panel4");
  picture->setAlignment(Qt::AlignCenter);
  picture->setFixedWidth(130);
  picture->setStyleSheet(
      QStringLiteral("QLabel#Panel4 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                     "stop:0 #2e7d32, stop:1 #a5d6a7); color: white; font: bold 16pt; }"));
  auto *panel1 = named(new QWidget, "Panel1");
  firstLayout->addWidget(picture);
  firstLayout->addWidget(panel1, 1);
  // The step builders must run before the code below, because they create kindBox_, successList_
  // and errorList_, which the connections and the kind list use.
  buildStepOne(panel1);
  auto *panel2 = named(new QWidget, "Panel2");
  buildStepTwo(panel2);
  auto *panel3 = named(new QWidget, "Panel3");
  buildStepThree(panel3);
  steps_->addWidget(first);
  steps_->addWidget(panel2);
  steps_->addWidget(panel3);

  progress_ = named(new QProgressBar, "ProgressBar1");
  progress_->setTextVisible(true);
  backButton_ = named(new QPushButton(QStringLiteral("上一步")), "BitBtn1");
  nextButton_ = named(new QPushButton(QStringLiteral("下一步")), "BitBtn2");
  exitButton_ = named(new QPushButton(QStringLiteral("退出")), "BitBtn4");
  nextButton_->setDefault(true);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(progress_, 1);
  buttons->addWidget(backButton_);
  buttons->addWidget(nextButton_);
  buttons->addWidget(exitButton_);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(steps_, 1);
  layout->addLayout(buttons);

  resultMenu_ = new QMenu(this);
  QAction *exportSuccess = named(resultMenu_->addAction(QStringLiteral("导出成功信息(Txt)")), "N1");
  QAction *exportErrors = named(resultMenu_->addAction(QStringLiteral("导出错误信息(Txt)")), "N2");
  connect(exportSuccess, &QAction::triggered, this,
          [this] { exportLines(successList_, QStringLiteral("InDataSuccess.txt")); });
  connect(exportErrors, &QAction::triggered, this,
          [this] { exportLines(errorList_, QStringLiteral("InDataError.txt")); });
  // A right-click in either list opens the same menu; both export actions are offered no matter
  // which list was clicked.
  for (QTreeWidget *list : {successList_, errorList_})
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &pos) { resultMenu_->popup(list->viewport()->mapToGlobal(pos)); });

  connect(nextButton_, &QPushButton::clicked, this, &ImportWizard::nextStep);
  connect(backButton_, &QPushButton::clicked, this, &ImportWizard::previousStep);
  connect(exitButton_, &QPushButton::clicked, this, &QDialog::close);

  // The window as it opens: step 1 with the opener's kind.
  for (const ImportKind &k : ImportKinds()) kindBox_->addItem(k.caption, int(k.mode));
  // mode_ first serves as an index clamped into range, and is then replaced by that entry's mode
  // value. For example, with 3 kinds, a mode of 5 selects index 2, and mode_ becomes that kind's
  // mode.
  kindBox_->setCurrentIndex(qBound(0, mode_, kindBox_->count() - 1));
  mode_ = kindBox_->currentData().toInt();
  // This connection is made after the initial index is set, which is why mode_ was assigned by
  // hand just above.
  connect(kindBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this] { mode_ = kindBox_->currentData().toInt(); });
  showStep(1);
}

ImportWizard::~ImportWizard() = default;

void ImportWizard::buildStepOne(QWidget *panel) {
  kindBox_ = named(new QComboBox, "ComboBox3");
  kindBox_->setMaxVisibleItems(20);
  // The label acts as a link: eventFilter opens the template on a mouse release over it.
  templateLink_ = label(QStringLiteral("导入模板"), "Label5");
  templateLink_->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  templateLink_->setCursor(Qt::PointingHandCursor);
  templateLink_->setToolTip(QStringLiteral("查看导入模板"));
  templateLink_->installEventFilter(this);
  fileEdit_ = named(new QLineEdit, "Edit1");
  fileEdit_->setReadOnly(true);
  browseButton_ = named(new QToolButton, "SpeedButton1");
  browseButton_->setText(QStringLiteral("..."));
  sheetBox_ = named(new QComboBox, "ComboBox1");
  sheetBox_->setMaxVisibleItems(20);

  auto *layout = new QVBoxLayout(panel);
  layout->addWidget(label(QStringLiteral("1、请选择导入类别："), "Label2"));
  layout->addWidget(kindBox_);
  auto *fileLine = new QHBoxLayout;
  fileLine->addWidget(label(QStringLiteral("2、请选择文件："), "Label1"));
  fileLine->addStretch(1);
  fileLine->addWidget(templateLink_);
  layout->addLayout(fileLine);
  auto *pathLine = new QHBoxLayout;
  pathLine->addWidget(fileEdit_, 1);
  pathLine->addWidget(browseButton_);
  layout->addLayout(pathLine);
  layout->addWidget(label(QStringLiteral("3、请选择工作表："), "Label6"));
  layout->addWidget(sheetBox_);
  layout->addStretch(1);

  connect(browseButton_, &QToolButton::clicked, this, [this] {
    const QString path = FileChooser()(this);
    // An empty path, as when the dialog is cancelled, leaves the current file and sheets
    // untouched.
    if (!path.isEmpty()) ChooseFile(path);
  });
}

void ImportWizard::buildStepTwo(QWidget *panel) {
  // Column 0 holds read-only field names; column 1 gets one combo box per row in fillGrid.
  fieldGrid_ = named(new QTableWidget(0, 2), "ValueListEditor1");
  fieldGrid_->setHorizontalHeaderLabels({QStringLiteral("系统字段"), QStringLiteral("文件字段")});
  fieldGrid_->setColumnWidth(0, 120);
  fieldGrid_->setColumnWidth(1, 350);
  fieldGrid_->horizontalHeader()->setStretchLastSection(true);
  fieldGrid_->verticalHeader()->hide();
  fieldGrid_->verticalHeader()->setDefaultSectionSize(20);
  fieldGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The filter lets Backspace or Delete on the grid clear the current row's column choice.
  fieldGrid_->installEventFilter(this);
  auto *hint = label(QStringLiteral("(带*号的为必选字段)"), "Label4");
  hint->setStyleSheet(QStringLiteral("color: grey;"));
  auto *layout = new QVBoxLayout(panel);
  auto *top = new QHBoxLayout;
  top->addWidget(label(QStringLiteral("请选择系统和文件字段进行匹配："), "Label3"));
  top->addWidget(hint);
  top->addStretch(1);
  layout->addLayout(top);
  layout->addWidget(fieldGrid_, 1);
}

void ImportWizard::buildStepThree(QWidget *panel) {
  successList_ = resultList(QStringLiteral("成功信息"), 215, "ListView3");
  errorList_ = resultList(QStringLiteral("错误信息"), 175, "ListView2");
  auto *layout = new QHBoxLayout(panel);
  auto *left = new QVBoxLayout;
  left->addWidget(label(QStringLiteral("以下成功导入的单据："), "Label9"));
  left->addWidget(successList_, 1);
  auto *right = new QVBoxLayout;
  right->addWidget(label(QStringLiteral("以下由于错误未成功导入的单据："), "Label10"));
  right->addWidget(errorList_, 1);
  layout->addLayout(left);
  layout->addLayout(right);
}

void ImportWizard::showStep(int step) {
  step_ = step;
  // Steps are numbered from 1, and page indexes from 0.
  steps_->setCurrentIndex(step - 1);
  backButton_->setEnabled(step > 1);
  // Next is enabled on every step, including step 3, where nextStep does nothing.
  nextButton_->setEnabled(true);
  progress_->setVisible(false);
}

bool ImportWizard::IsImporting() const { return run_ && run_->IsRunning(); }

void ImportWizard::ChooseFile(const QString &path) {
  // A missing file leaves the previous path and sheets as they were.
  if (!QFileInfo::exists(path)) {
    ShowHint(ImportMsg::FileMissing);
    fileEdit_->setFocus();
    return;
  }
  // The path is shown and the sheets cleared before opening, so a file that fails to open leaves
  // no sheet to choose.
  fileEdit_->setText(QDir::toNativeSeparators(path));
  sheetBox_->clear();
  QString error;
  if (!workbook_.Open(path, &error)) {
    ShowHint(ImportMsg::FileWrong);
    fileEdit_->setFocus();
    return;
  }
  sheetBox_->addItems(workbook_.SheetNames());
  sheetBox_->setFocus();
}

void ImportWizard::nextStep() {
  if (step_ == 1) {
    if (prepareMatching()) showStep(2);
    return;
  }
  if (step_ == 2) {
    const QStringList fields = ImportKindOf(mode_).fields;
    const QList<int> columns = chosenColumns();
    for (int i = 0; i < fields.size(); ++i) {
      // A blank combo reads as -1. For example, a required field left blank stops the wizard on
      // step 2 with a hint.
      if (IsRequiredField(fields[i]) && columns.value(i, -1) < 0) {
        ShowHint(ImportMsg::RequiredField);
        return;
      }
    }
    // Old results are cleared so a second run after going back does not add to the first run's
    // lists.
    successList_->clear();
    errorList_->clear();
    showStep(3);
    startImport();
  }
}

bool ImportWizard::prepareMatching() {
  // The box shows native separators, so they are turned back before the existence check.
  const QString path = QDir::fromNativeSeparators(fileEdit_->text());
  if (path.isEmpty()) {
    ShowHint(ImportMsg::ChooseFile);
    fileEdit_->setFocus();
    return false;
  }
  if (!QFileInfo::exists(path)) {
    ShowHint(ImportMsg::FileMissing);
    fileEdit_->setFocus();
    return false;
  }
  if (sheetBox_->currentIndex() < 0) {
    ShowHint(ImportMsg::ChooseSheet);
    sheetBox_->setFocus();
    return false;
  }
  QString error;
  // The IsOpen check catches a path whose last open failed. Only then is the chosen sheet read
  // into sheet_, which fillGrid and the run use.
  if (!workbook_.IsOpen() || !workbook_.ReadSheet(sheetBox_->currentIndex(), &sheet_, &error)) {
    ShowHint(ImportMsg::FileWrong);
    fileEdit_->setFocus();
    return false;
  }
  fillGrid();
  return true;
}

void ImportWizard::fillGrid() {
  const QStringList fields = ImportKindOf(mode_).fields;
  // AutoMatchColumns gives, for each field, a heading index or -1, and fillGrid expects one entry
  // per field.
  const QList<int> matched = AutoMatchColumns(fields, sheet_.headings);
  fieldGrid_->clearContents();
  fieldGrid_->setRowCount(int(fields.size()));
  for (int row = 0; row < fields.size(); ++row) {
    auto *key = new QTableWidgetItem(fields[row]);
    key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    fieldGrid_->setItem(row, 0, key);
    auto *choice = new QComboBox;
    choice->setObjectName(QStringLiteral("FieldChoice%1").arg(row));
    choice->addItem(QString());
    choice->addItems(sheet_.headings);
    // Item 0 is the blank choice, hence the +1. A match of 2 selects the third heading, and -1
    // selects the blank.
    choice->setCurrentIndex(matched[row] + 1);
    // Each combo is filtered too, so Backspace or Delete clears the choice even when the combo has
    // focus.
    choice->installEventFilter(this);
    fieldGrid_->setCellWidget(row, 1, choice);
  }
  if (!fields.isEmpty()) fieldGrid_->setCurrentCell(0, 1);
}

QList<int> ImportWizard::chosenColumns() const {
  QList<int> columns;
  for (int row = 0; row < fieldGrid_->rowCount(); ++row) {
    auto *choice = qobject_cast<QComboBox *>(fieldGrid_->cellWidget(row, 1));
    // This undoes fillGrid's +1, giving the sheet column index or -1 for a blank or a missing
    // combo.
    columns.append(choice ? choice->currentIndex() - 1 : -1);
  }
  return columns;
}

void ImportWizard::previousStep() {
  if (IsImporting()) return;
  if (step_ > 1) showStep(step_ - 1);
}

void ImportWizard::setRunning(bool running) {
  backButton_->setEnabled(!running);
  // Next stays disabled even after the run ends, so a finished import cannot be started again from
  // step 3 without going back.
  nextButton_->setEnabled(false);
  exitButton_->setEnabled(!running);
  fieldGrid_->setEnabled(!running);
  successList_->setEnabled(!running);
  errorList_->setEnabled(!running);
  progress_->setVisible(running);
}

void ImportWizard::startImport() {
  // Any earlier run is deleted before a new one is made, so only one ImportRun child exists at a
  // time.
  delete run_;
  run_ = new ImportRun(mode_, chosenColumns(), sheet_, this);
  // qMax(1, …) keeps the maximum above the minimum when there are no rows; a 0..0 range would turn
  // the bar into a busy indicator.
  progress_->setRange(0, qMax(1, run_->Total()));
  progress_->setValue(0);
  setRunning(true);
  // Results arrive in batches. Each line goes to the success or the error list, and done is the
  // running count of finished rows.
  connect(run_, &ImportRun::RowsDone, this, [this](const QList<ImportRowResult> &results, int done) {
    for (const ImportRowResult &r : results) {
      auto *item = new QTreeWidgetItem(QStringList{r.line});
      (r.ok ? successList_ : errorList_)->addTopLevelItem(item);
    }
    progress_->setValue(done);
  });
  connect(run_, &ImportRun::Finished, this, &ImportWizard::importFinished);
  run_->Start();
}

void ImportWizard::importFinished() { setRunning(false); }

void ImportWizard::openTemplate() {
  QString error;
  const QString path = EnsureImportTemplate(mode_, &error);
  // An empty path means the template could not be made, and error carries the reason.
  if (path.isEmpty()) {
    ShowHint(QStringLiteral("导入模板无法生成！\r\n原因：") + error);
    return;
  }
  FileOpener()(path);
}

void ImportWizard::exportLines(QTreeWidget *list, const QString &fileName) {
  // An empty list exports nothing, and opens no file.
  if (list->topLevelItemCount() == 0) return;
  const QString path = AppFile(fileName);
  QString error;
  // The lines are written to the named file under AppFile and then opened with the desktop's
  // default program.
  if (!WriteResultLines(path, lines(list), &error)) {
    ShowHint(QStringLiteral("导出失败！\r\n原因：") + error);
    return;
  }
  FileOpener()(path);
}

void ImportWizard::closeEvent(QCloseEvent *event) {
  // While importing, the close request is ignored and the dialog stays open.
  if (IsImporting()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void ImportWizard::reject() {
  // Escape also comes here, so it is ignored while importing.
  if (IsImporting()) return;
  QDialog::reject();
}

bool ImportWizard::eventFilter(QObject *watched, QEvent *event) {
  if (watched == templateLink_ && event->type() == QEvent::MouseButtonRelease) {
    openTemplate();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) &&
        (watched == fieldGrid_ ||
         (qobject_cast<QComboBox *>(watched) && fieldGrid_->isAncestorOf(static_cast<QWidget *>(watched))))) {
      // A combo's pos() is in the grid viewport's coordinates, which indexAt expects, so the row
      // is found from where the combo sits.
      const int row = watched == fieldGrid_ ? fieldGrid_->currentRow()
                                            : fieldGrid_->indexAt(static_cast<QWidget *>(watched)->pos()).row();
      // Setting index 0 selects the blank entry. The key is consumed so neither the grid nor the
      // combo handles it further.
      if (auto *choice = qobject_cast<QComboBox *>(fieldGrid_->cellWidget(row, 1))) choice->setCurrentIndex(0);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
