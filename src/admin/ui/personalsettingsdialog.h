#pragma once
// "我的设置": the operator's idle minutes and print switches.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class PersonalSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PersonalSettingsDialog(QWidget *parent = nullptr);

 public slots:
  void save();

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  QLineEdit *idleMinutesEdit;
  QCheckBox *previewBeforePrintBox;
  QCheckBox *previewAfterSaveBox;
  QPushButton *saveButton;
  QPushButton *exitButton;
};
