/*
 * Routes every message box through one handler kept in a function-local static. ShowHint, AskYesNo
 * and AskYesNoCancel fix the kind and title, then call ShowMessage.
 */
#include "data/messages.h"

#include <QDebug>

namespace {
MessageHandler &handler() {
  static MessageHandler h;
  return h;
}
}  // namespace

MessageHandler SetMessageHandler(MessageHandler h) {
  MessageHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

MsgAnswer ShowMessage(MsgKind kind, const QString &title, const QString &text) {
  if (handler()) return handler()(kind, title, text);
  // No screen attached (command-line tools): report on stderr and take the
  // answer that changes nothing.
  qWarning().noquote() << title << ":" << text;
  // Without a handler, YesNo answers No, YesNoCancel and OkCancel answer Cancel, and Info and
  // Error answer Ok, so AskYesNo gives false.
  switch (kind) {
    case MsgKind::YesNo:
      return MsgAnswer::No;
    case MsgKind::YesNoCancel:
    case MsgKind::OkCancel:
      return MsgAnswer::Cancel;
    default:
      return MsgAnswer::Ok;
  }
}

void ShowHint(const QString &text) { ShowMessage(MsgKind::Info, QStringLiteral("提示"), text); }

bool AskYesNo(const QString &text) {
  return ShowMessage(MsgKind::YesNo, QStringLiteral("询问"), text) == MsgAnswer::Yes;
}

MsgAnswer AskYesNoCancel(const QString &text) {
  return ShowMessage(MsgKind::YesNoCancel, QStringLiteral("询问"), text);
}
