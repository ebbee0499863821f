/*
 * A rounded panel with a message and a progress bar for counted batch jobs. Start sets the range
 * to the count and shows the panel. Step advances the bar by one, forcing a repaint at most every
 * 200 ms and always on the last step. MoveTo sets an absolute position, and Finish hides the panel
 * and resets the bar. The forced repaint() paints at once instead of waiting for the event loop.
 */
#include "widgets/batchprogresswindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "widgets/helperforms.h"
#include "widgets/roundedpanel.h"

BatchProgressWindow::BatchProgressWindow(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_Importprocess"));
  setWindowTitle(QStringLiteral("处理中......请耐心等待"));
  MakeRoundedPanel(this, QSize(350, 150));
  messageLabel = new QLabel(QStringLiteral("正在处理数据，请稍候......"), this);
  messageLabel->setObjectName(QStringLiteral("Label1"));
  messageLabel->setAlignment(Qt::AlignCenter);
  QFont f = messageLabel->font();
  f.setBold(true);
  f.setPixelSize(16);
  messageLabel->setFont(f);
  messageLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("ProgressBar1"));
  progressBar->setRange(0, 100);
  progressBar->setValue(0);
  progressBar->setTextVisible(false);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 24, 20, 30);
  layout->addWidget(messageLabel);
  layout->addWidget(progressBar);
}

void BatchProgressWindow::Start(int count) {
  // A negative count becomes 0, and a range of 0 to 0 makes QProgressBar show a busy indicator.
  progressBar->setRange(0, qMax(0, count));
  progressBar->setValue(0);
  ShowPanelNow(this);
  painted_.start();
}

void BatchProgressWindow::Step() {
  // Clamping at the maximum keeps extra Step calls from going past the end.
  const int value = qMin(progressBar->maximum(), progressBar->value() + 1);
  progressBar->setValue(value);
  constexpr qint64 kRepaintMs = 200;
  // With 1000 quick steps, the bar is repainted about every 200 ms and once more at the last item.
  // An invalid timer (Step before Start) repaints at once.
  if (!painted_.isValid() || painted_.elapsed() >= kRepaintMs || value == progressBar->maximum()) {
    progressBar->repaint();
    painted_.start();
  }
}

void BatchProgressWindow::MoveTo(int done) {
  // Out-of-range values are clamped, and the bar is repainted at once.
  progressBar->setValue(qBound(0, done, progressBar->maximum()));
  progressBar->repaint();
  painted_.start();
}

void BatchProgressWindow::SetMessage(const QString &text) { messageLabel->setText(text); }

void BatchProgressWindow::Finish() {
  hide();
  // The bar returns to 0, so the next Start begins from an empty bar.
  progressBar->setValue(0);
}
