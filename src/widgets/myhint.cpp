/*
 * Builds the busy hint and the calls around it. ShowMyHint sets the text on the single instance
 * from Form_XT_MyHint and shows it at once. HideMyHint hides it again, and InstallMyHint routes
 * the program's busy-hint requests to those two. The window gets the shared rounded-panel look and
 * holds one centred, wrapping label.
 */
#include "widgets/myhint.h"

#include <QLabel>
#include <QVBoxLayout>

#include "widgets/helperforms.h"
#include "widgets/roundedpanel.h"
#include "widgets/busyhint.h"

TForm_XT_MyHint::TForm_XT_MyHint(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form_XT_MyHint"));
  MakeRoundedPanel(this, QSize(350, 150));
  StaticText1 = new QLabel(QStringLiteral("正在加载数据，请稍候......"), this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setAlignment(Qt::AlignCenter);
  StaticText1->setWordWrap(true);
  QFont f = StaticText1->font();
  f.setPixelSize(19);
  f.setBold(true);
  StaticText1->setFont(f);
  // The label's background is transparent, so the blue panel colour shows through behind the white
  // text.
  StaticText1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(StaticText1);
}

void ShowMyHint(const QString &text) {
  TForm_XT_MyHint *hint = Form_XT_MyHint();
  if (!text.isEmpty()) hint->StaticText1->setText(text);
  ShowPanelNow(hint);
}

void HideMyHint() {
  Form_XT_MyHint()->hide();
  // The loading text is restored after hiding, so a later ShowMyHint with empty text shows the
  // loading message rather than the last custom one.
  Form_XT_MyHint()->StaticText1->setText(QStringLiteral("正在加载数据，请稍候......"));
}

void InstallMyHint() {
  SetBusyHintHandler([](bool visible, const QString &text) {
    if (visible)
      ShowMyHint(text);
    else
      HideMyHint();
  });
}
