#pragma once
// Company (or personal) information: from the menu "公司信息", and at
// start-up while the data file still holds the placeholder company.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrm_Company : public QDialog {
  Q_OBJECT
 public:
  explicit TFrm_Company(QWidget *parent = nullptr);

  // Set by the menu command: a successful save says "保存成功！".
  bool OpenedFromMenu = false;
  // True after a successful save; the main window then reloads the company.
  bool Saved = false;

  // The start-up look: own caption, exit button "下次再说(&C)", no title-bar
  // buttons.
  void PrepareForStartup();

 public slots:
  void BitBtn2Click();  // save

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  QLineEdit *Edit3;
  QLineEdit *Edit1;
  QLineEdit *Edit2;
  QLineEdit *Edit4;
  QLineEdit *Edit5;
  QLineEdit *Edit6;
  QPlainTextEdit *Memo1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
};

// The start-up prompt; returns true when the company was saved.
bool ShowStartupCompanyDialog();
