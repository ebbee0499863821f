#pragma once
// The progress window of batch work (deletes, updates, exports, SMS queuing).
#include <QWidget>

class QLabel;
class QProgressBar;

class TForm_Importprocess : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_Importprocess(QWidget *parent = nullptr);
  QLabel *Label1;
  QProgressBar *ProgressBar1;

  // Shows the window with the bar running from 0 to `count`, painted at once.
  void Start(int count);
  // One item done.
  void Step();
  // Hides the window and puts the bar back to 0.
  void Finish();
};

// The program's one instance, created on first use.
TForm_Importprocess *Form_Importprocess();
