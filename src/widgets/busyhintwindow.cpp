/*
 * Builds the busy hint's window, a rounded panel holding a centred, wrapped, bold white label, and
 * installs it as the busy-hint handler. Showing the hint paints the panel and then runs pending
 * events, leaving out user input. Hiding it puts the default text back, so the next request with
 * an empty text shows that default.
 */
#include "widgets/busyhintwindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/busyhint.h"
#include "widgets/helperforms.h"
#include "widgets/roundedpanel.h"

BusyHintWindow::BusyHintWindow(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_XT_MyHint"));
  MakeRoundedPanel(this, QSize(350, 150));
  messageLabel = new QLabel(QStringLiteral("正在加载数据，请稍候......"), this);
  messageLabel->setObjectName(QStringLiteral("StaticText1"));
  messageLabel->setAlignment(Qt::AlignCenter);
  messageLabel->setWordWrap(true);
  QFont f = messageLabel->font();
  f.setPixelSize(19);
  f.setBold(true);
  messageLabel->setFont(f);
  messageLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(messageLabel);
}

void BusyHintWindow::SetMessage(const QString &text) { messageLabel->setText(text); }

void InstallBusyHintWindow() {
  SetBusyHintHandler([](bool visible, const QString &text) {
    BusyHintWindow *hint = TheBusyHintWindow();
    if (visible) {
      // An empty text keeps the text the window already holds. After a hide, that is the default
      // text.
      if (!text.isEmpty()) hint->SetMessage(text);
      ShowPanelNow(hint);
      // Seen before the work starts, which keeps the event loop waiting.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
      hint->hide();
      hint->SetMessage(QStringLiteral("正在加载数据，请稍候......"));
    }
  });
}
