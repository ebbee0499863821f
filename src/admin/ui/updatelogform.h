#pragma once
// "升级日志": the program's release history in a read-only text box.
#include <QUrl>
#include <QWidget>
#include <functional>

class QTextBrowser;

class TForm_XT_UpdateLog : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_XT_UpdateLog(QWidget *parent = nullptr);
  QTextBrowser *RichEdit1 = nullptr;
  // How a clicked link is opened (replaceable for tests).
  std::function<bool(const QUrl &)> openUrl;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void FormShow();
  bool shown_ = false;
};
