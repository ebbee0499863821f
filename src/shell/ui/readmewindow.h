#pragma once
// 帮助 › 自述文件: the read-me shown in a window of the program itself, so it
// reads the same whether or not the desktop has a text viewer.
#include <QDialog>

class QPlainTextEdit;

class ReadMeWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ReadMeWindow(const QString &text, QWidget *parent = nullptr);
  QPlainTextEdit *textView() const { return text_; }

 private:
  QPlainTextEdit *text_ = nullptr;
};

// Shows the read-me file in the window (one window; a second call brings it
// forward with the text read again). A file that cannot be read is reported.
void ShowReadMe(QWidget *owner, const QString &path);
