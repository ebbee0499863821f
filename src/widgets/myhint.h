#pragma once
// The busy hint: a small blue window with a line of text, shown while long
// work runs on the user-interface thread.
#include <QWidget>

class QLabel;

class TForm_XT_MyHint : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_XT_MyHint(QWidget *parent = nullptr);
  QLabel *StaticText1;
};

// The program's one instance, created on first use.
TForm_XT_MyHint *Form_XT_MyHint();
// Shows the hint with this text (empty text keeps the current one), painted
// at once.
void ShowMyHint(const QString &text = QString());
// Hides the hint and puts the default text back.
void HideMyHint();
// Makes this window the program's busy hint (shell/ui/busyhint.h).
void InstallMyHint();
