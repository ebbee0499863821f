#pragma once
// "升级日志": the program's release history in a read-only text box.
#include <QUrl>
#include <QWidget>
#include <functional>

class QTextBrowser;

class ReleaseHistoryWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ReleaseHistoryWindow(QWidget *parent = nullptr);
  // How a clicked link is opened (replaceable for tests).
  std::function<bool(const QUrl &)> openUrl;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QTextBrowser *historyText = nullptr;
  void highlightHistory();
  bool shown_ = false;
};
