#pragma once
// "短信查询": the operator's messages by range and keyword, with their
// state, content, deletion and export.
#include <QList>

#include "sms/smsrecords.h"
#include "widgets/listwindow.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class SmsQueryWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit SmsQueryWindow(QWidget *parent = nullptr);
  void FormShow();
  // "查询": the messages of the range holding the keyword.
  void Search();
  // A new range lists all its messages.
  void RangeChanged();
  // "删除": deletes the checked messages.
  void DeleteChecked();
  void SetAllChecks(int mode);  // 0 none, 1 all, 2 invert
  int CheckedCount() const;

 protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void Load(const QString &keyword);
  void UpdateStatus();
  void Recolour();
  SmsRange range() const;
  QString lastKeyword_;
  bool shown_ = false;

  QComboBox *rangeBox_ = nullptr;
  QLineEdit *keywordEdit_ = nullptr;
  QPushButton *searchButton_ = nullptr;
  QPushButton *deleteButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
  QTreeWidget *messageList_ = nullptr;
  QPlainTextEdit *contentView_ = nullptr;
};
