#pragma once
// The progress window of batch work (deletes, updates, exports, SMS queuing).
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

class BatchProgressWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BatchProgressWindow(QWidget *parent = nullptr);

  // Shows the window with the bar running from 0 to `count`, painted at once.
  void Start(int count);
  // One item done. The window is painted a few times a second, not per item.
  void Step();
  // `done` items done; painted at once.
  void MoveTo(int done);
  // Hides the window and puts the bar back to 0.
  void Finish();
  // The line of text above the bar.
  void SetMessage(const QString &text);

 private:
  QLabel *messageLabel;
  QProgressBar *progressBar;
  QElapsedTimer painted_;
};

// The program's one instance, created on first use.
BatchProgressWindow *TheBatchProgressWindow();
