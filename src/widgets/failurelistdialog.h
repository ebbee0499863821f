#pragma once
// The failure list "提示": "以下为失败的记录：" over a read-only memo with one
// line per record that could not be handled.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class FailureListDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FailureListDialog(QWidget *parent = nullptr);
  void SetText(const QString &text);
  static void Execute(QWidget *parent, const QString &text);

 private:
  QPlainTextEdit *failuresMemo = nullptr;
  QPushButton *exitButton = nullptr;
};
