/*
 * Builds TForm_Importprocess, a rounded panel with a bold label above a progress bar that shows no
 * text, and drives that bar. Start resets the bar and shows the panel, Step moves the bar on by
 * one and repaints it, and Finish hides the panel and sets the bar back to zero. A batch calls
 * them in that order.
 */
#include "widgets/importprocess.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "widgets/helperforms.h"
#include "widgets/roundedpanel.h"

TForm_Importprocess::TForm_Importprocess(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_Importprocess"));
  setWindowTitle(QStringLiteral("处理中......请耐心等待"));
  MakeRoundedPanel(this, QSize(350, 150));
  Label1 = new QLabel(QStringLiteral("正在处理数据，请稍候......"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  QFont f = Label1->font();
  f.setBold(true);
  f.setPixelSize(16);
  Label1->setFont(f);
  Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 24, 20, 30);
  layout->addWidget(Label1);
  layout->addWidget(ProgressBar1);
}

void TForm_Importprocess::Start(int count) {
  // A negative count becomes 0. The resulting 0..0 range is one that QProgressBar draws as a busy
  // indicator.
  ProgressBar1->setRange(0, qMax(0, count));
  ProgressBar1->setValue(0);
  ShowPanelNow(this);
}

void TForm_Importprocess::Step() {
  // Capped at the maximum, so extra steps leave the bar full. For example, after Start(3) a fourth
  // Step stays at 3.
  ProgressBar1->setValue(qMin(ProgressBar1->maximum(), ProgressBar1->value() + 1));
  // repaint paints the bar at once, without waiting for the event loop.
  ProgressBar1->repaint();
}

void TForm_Importprocess::Finish() {
  hide();
  ProgressBar1->setValue(0);
}
