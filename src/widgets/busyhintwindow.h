#pragma once
// The busy hint: a small blue window with a line of text, shown while long
// work runs on the user-interface thread.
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
// Shows the hint with this text (empty text keeps the current one), painted
// at once.
void ShowBusyHintWindow(const QString &text = QString());
// Hides the hint and puts the default text back.
void HideBusyHintWindow();
// Makes this window the program's busy hint (widgets/busyhint.h).
void InstallBusyHintWindow();
