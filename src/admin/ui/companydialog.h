#pragma once
// Company (or personal) information: from the menu "公司信息", and at
// start-up while the data file still holds the placeholder company.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CompanyDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CompanyDialog(QWidget *parent = nullptr);

  // Set by the menu command: a successful save says "保存成功！".
  bool OpenedFromMenu = false;
  // True after a successful save; the main window then reloads the company.
  bool Saved = false;

  // The start-up look: own caption, exit button "下次再说(&C)", no title-bar
  // buttons.
  void PrepareForStartup();

 public slots:
  void save();

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  QLineEdit *companyNameEdit;
  QLineEdit *contactEdit;
  QLineEdit *phoneEdit;
  QLineEdit *faxEdit;
  QLineEdit *zipEdit;
  QLineEdit *addressEdit;
  QPlainTextEdit *descriptionMemo;
  QPushButton *exitButton;
  QPushButton *saveButton;
};

// The start-up prompt; returns true when the company was saved.
bool ShowStartupCompanyDialog();
