/*
 * Declares the settings dialog whose constructor fills its controls from the session; BitBtn1Click
 * saves, and the event filter normalises the minutes when the edit loses focus.
 */
#pragma once
// "我的设置": the operator's idle minutes and print switches.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TForm_XT_MyConfig : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_XT_MyConfig(QWidget *parent = nullptr);

 public slots:
  void BitBtn1Click();  // save

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  QLineEdit *Edit1;
  QCheckBox *CheckBox1;
  QCheckBox *CheckBox2;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
};
