#pragma once
// The busy hint's window: a small blue window with a line of text. Screens
// show it through ShowBusyHint (widgets/busyhint.h), never directly.
#include <QWidget>

class QLabel;

class BusyHintWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BusyHintWindow(QWidget *parent = nullptr);
  void SetMessage(const QString &text);

 private:
  QLabel *messageLabel;
};

// The program's one instance, created on first use.
BusyHintWindow *TheBusyHintWindow();
// Makes this window the handler of ShowBusyHint and HideBusyHint: shown
// with the text (empty keeps the current one) and painted at once; hidden
// with the default text put back.
void InstallBusyHintWindow();
