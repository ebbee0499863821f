/*
 * Shows the release history as plain text in a link-aware text browser, then on first showing
 * colours the marked spans and turns link spans into clickable anchors. The marks are computed in
 * FormShow from the same plain text the constructor set, so their character offsets line up with
 * the document. Clicks go through openUrl, which the constructor points at the desktop's URL
 * handler.
 */
#include "admin/ui/updatelogform.h"

#include <QDesktopServices>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include "admin/releasehistory.h"

TForm_XT_UpdateLog::TForm_XT_UpdateLog(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TForm_XT_UpdateLog"));
  setWindowTitle(QStringLiteral("升级日志"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);
  openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

  RichEdit1 = new QTextBrowser(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setFrameShape(QFrame::NoFrame);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without this the browser would try to load the clicked address itself; the anchorClicked
  // handler below hands it to openUrl instead.
  RichEdit1->setOpenLinks(false);
  RichEdit1->setPlainText(ReleaseHistoryText(HelpAddressesFromConfig()));
  connect(RichEdit1, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
    if (openUrl) openUrl(url);
  });
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(RichEdit1);
}

void TForm_XT_UpdateLog::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Formatting runs once per widget, not on every re-show.
  if (!shown_) FormShow();
}

void TForm_XT_UpdateLog::FormShow() {
  shown_ = true;
  QTextCursor cursor(RichEdit1->document());
  cursor.beginEditBlock();
  for (const HistoryMark &m : ReleaseHistoryMarks(RichEdit1->toPlainText())) {
    QTextCharFormat f;
    switch (m.kind) {
      case HistoryMarkKind::Contact:
        f.setForeground(QColor(Qt::darkGreen));
        break;
      case HistoryMarkKind::Upgrade:
        f.setForeground(QColor(Qt::red));
        f.setFontWeight(QFont::Bold);
        break;
      case HistoryMarkKind::Release:
        f.setForeground(QColor(128, 0, 0));
        f.setFontWeight(QFont::Bold);
        break;
      case HistoryMarkKind::Link:
        f.setAnchor(true);
        f.setAnchorHref(m.url);
        f.setFontUnderline(true);
        f.setForeground(QColor(Qt::blue));
        break;
    }
    cursor.setPosition(m.start);
    // Each mark selects start up to start plus length and merges its format, so colour and weight
    // are added to the plain format rather than replacing it.
    cursor.setPosition(m.start + m.length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(f);
  }
  cursor.endEditBlock();
  RichEdit1->moveCursor(QTextCursor::Start);
  RichEdit1->setFocus();
}
