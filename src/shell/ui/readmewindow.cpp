/*
 * Builds a read-only text dialog for the read-me and shows it, reusing one dialog per owner.
 * ShowReadMe reads the file before it looks for or creates a ReadMeWindow, so a failed read is
 * reported through ShowHint and leaves any open window showing its old text.
 */
#include "shell/ui/readmewindow.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/textfile.h"
#include "data/messages.h"

ReadMeWindow::ReadMeWindow(const QString &text, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReadMeWindow"));
  setWindowTitle(QStringLiteral("自述文件"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("ReadMeText"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setPlainText(text);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭(&C)"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);

  // Roomy, but never larger than the screen it opens on.
  QSize size(760, 600);
  // Example: a 1280×720 work area gives a bound of 1152×648, so the 760×600 default stays. An
  // 800×600 area shrinks the dialog to 720×540. Without a parent, the primary screen decides.
  if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  resize(size);
}

void ShowReadMe(QWidget *owner, const QString &path) {
  QString text, error;
  if (!ReadTextFile(path, &text, &error)) {
    ShowHint(error);
    return;
  }
  // Only a direct child of the owner is reused, found by its type. A null owner always gets a new
  // parentless window, which deletes itself on close.
  ReadMeWindow *window = owner ? owner->findChild<ReadMeWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (window) {
    window->textView()->setPlainText(text);
  } else {
    window = new ReadMeWindow(text, owner);
  }
  window->show();
  window->raise();
  window->activateWindow();
}
