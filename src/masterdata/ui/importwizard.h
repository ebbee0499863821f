#pragma once
// 数据导入: a three-step wizard that imports rooms, customers or payment
// methods from a workbook. Step 1 picks the kind, the file and the sheet;
// step 2 matches the program's fields to the sheet's column headings; step 3
// runs the import and lists per row whether it succeeded. The reading and
// importing is done by the classes of masterdata/import; this screen only
// collects the choices and shows the results.
#include <QDialog>
#include <functional>

#include "masterdata/import/sheettable.h"
#include "masterdata/import/workbookfile.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class ImportRun;

class ImportWizard : public QDialog {
  Q_OBJECT
 public:
  explicit ImportWizard(int mode = 0, QWidget *parent = nullptr);
  ~ImportWizard() override;

  // The file dialog and the desktop's "open"; tests replace them.
  static std::function<QString(QWidget *parent)> &FileChooser();
  static std::function<bool(const QString &path)> &FileOpener();

  int Step() const { return step_; }
  bool IsImporting() const;
  // As after a choice in the file dialog.
  void ChooseFile(const QString &path);

 protected:
  void closeEvent(QCloseEvent *event) override;
  void reject() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildStepOne(QWidget *panel);
  void buildStepTwo(QWidget *panel);
  void buildStepThree(QWidget *panel);
  void showStep(int step);
  void nextStep();
  void previousStep();
  bool prepareMatching();
  void fillGrid();
  QList<int> chosenColumns() const;
  void startImport();
  void importFinished();
  void setRunning(bool running);
  void openTemplate();
  void exportLines(QTreeWidget *list, const QString &fileName);

  int mode_ = 0;
  int step_ = 1;
  WorkbookFile workbook_;
  SheetTable sheet_;
  ImportRun *run_ = nullptr;

  QStackedWidget *steps_;
  QComboBox *kindBox_;
  QLabel *templateLink_;
  QLineEdit *fileEdit_;
  QToolButton *browseButton_;
  QComboBox *sheetBox_;
  QTableWidget *fieldGrid_;
  QTreeWidget *successList_;
  QTreeWidget *errorList_;
  QMenu *resultMenu_;
  QProgressBar *progress_;
  QPushButton *backButton_;
  QPushButton *nextButton_;
  QPushButton *exitButton_;
};
