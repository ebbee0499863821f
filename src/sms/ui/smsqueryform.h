/*
 * Declares the standalone SMS query widget. Its widgets are public members, Load keeps
 * lastKeyword_ for the refresh command, and shown_ makes FormShow run only on the first show.
 */
#pragma once
// "短信查询": the operator's messages by range and keyword, with their
// state, content, deletion and export.
#include <QList>
#include <QWidget>

#include "sms/smsrecords.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TForm_SM_Query1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_SM_Query1(QWidget *parent = nullptr);
  void FormShow();
  void SpeedButton3Click();  // 查询
  void ComboBox2Change();
  void SpBtDeleteClick();
  void SetAllChecks(int mode);  // 0 none, 1 all, 2 invert
  int CheckedCount() const;

  QComboBox *ComboBox2 = nullptr;
  QLineEdit *Edit1 = nullptr;
  QPushButton *SpeedButton3 = nullptr;
  QPushButton *SpBtDelete = nullptr;
  QPushButton *SpBtClose = nullptr;
  QTreeWidget *ListView1 = nullptr;
  QPlainTextEdit *Memo1 = nullptr;
  // Status cells in order: total records, 1-based current row, checked count.
  QLabel *Panel[3] = {};
  QMenu *PopupMenu1 = nullptr;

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
};
