/*
 * Shows the release history as plain text and, on the first show, formats parts of it according to
 * the marks ReleaseHistoryMarks finds in that text. Links become anchors. Because the browser does
 * not follow links itself, a click goes to openUrl, which defaults to QDesktopServices and can be
 * replaced.
 */
#include "admin/ui/releasehistorywindow.h"

#include <QDesktopServices>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include "admin/releasehistory.h"

ReleaseHistoryWindow::ReleaseHistoryWindow(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TForm_XT_UpdateLog"));
  setWindowTitle(QStringLiteral("升级日志"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(835, 500);
  openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

  historyText = new QTextBrowser(this);
  historyText->setObjectName(QStringLiteral("RichEdit1"));
  historyText->setFrameShape(QFrame::NoFrame);
  historyText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // With link following off, anchorClicked is the only way a click on a link is handled.
  historyText->setOpenLinks(false);
  historyText->setPlainText(ReleaseHistoryText());
  connect(historyText, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
    if (openUrl) openUrl(url);
  });
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(historyText);
}

void ReleaseHistoryWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // shown_ limits the formatting to the first show; later shows leave the formats alone.
  if (!shown_) highlightHistory();
}

void ReleaseHistoryWindow::highlightHistory() {
  shown_ = true;
  QTextCursor cursor(historyText->document());
  // One edit block groups all the format changes into a single edit.
  cursor.beginEditBlock();
  for (const HistoryMark &m : ReleaseHistoryMarks(historyText->toPlainText())) {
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
    // Selects the mark's range from start to start + length and merges its format over the
    // existing one.
    cursor.setPosition(m.start);
    cursor.setPosition(m.start + m.length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(f);
  }
  cursor.endEditBlock();
  // Afterwards the view returns to the top.
  historyText->moveCursor(QTextCursor::Start);
  historyText->setFocus();
}
