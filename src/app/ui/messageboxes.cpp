/*
 * Installs a handler that turns each message request (kind, title, text) into a modal QMessageBox.
 * The handler picks the icon and buttons from the kind and relabels the standard buttons with
 * Chinese captions. It then blocks until a button is pressed and maps that button back to a
 * MsgAnswer.
 */
#include "app/ui/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "data/messages.h"

namespace {
// Yes, No and Ok map to their own answers. Cancel and any other value exec() returns map to
// MsgAnswer::Cancel.
MsgAnswer toAnswer(int button) {
  switch (button) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Ok:
      return MsgAnswer::Ok;
    default:
      return MsgAnswer::Cancel;
  }
}
}  // namespace

void InstallMessageBoxes() {
  SetMessageHandler([](MsgKind kind, const QString &title, const QString &text) {
    // The box is parented to the active window. When no window is active the parent is null and
    // the box stands alone.
    QWidget *parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind) {
      case MsgKind::Info:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
      case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
      case MsgKind::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      case MsgKind::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
      case MsgKind::OkCancel:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {{QMessageBox::Yes, "是(&Y)"},
                                                                             {QMessageBox::No, "否(&N)"},
                                                                             {QMessageBox::Ok, "确定"},
                                                                             {QMessageBox::Cancel, "取消"}};
    // box.button() gives null for a button outside this kind's set, so only buttons that are
    // present get relabelled. For example, an Info box relabels only Ok.
    for (const auto &c : captions)
      if (QAbstractButton *b = box.button(c.first)) b->setText(QString::fromUtf8(c.second));
    // exec() returns the pressed StandardButton's value, which toAnswer translates.
    return toAnswer(box.exec());
  });
}
