#pragma once
// The program's message boxes. Logic code asks through these routines; the
// screen library installs the real boxes at start-up, and tests install a
// recorder that answers for the user.
#include <QString>
#include <functional>

enum class MsgKind {
  Info,         // title "提示", information icon, OK
  Error,        // error box, OK
  YesNo,        // title "询问", question icon, Yes/No
  YesNoCancel,  // title "询问", Yes/No/Cancel (unsaved changes)
  OkCancel      // title "提示", OK/Cancel (destructive maintenance commands)
};

enum class MsgAnswer { Ok, Cancel, Yes, No };

using MessageHandler = std::function<MsgAnswer(MsgKind, const QString &title, const QString &text)>;

// Installs the handler and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

MsgAnswer ShowMessage(MsgKind kind, const QString &title, const QString &text);

// Standard information box: the text, title "提示", OK only.
void ShowHint(const QString &text);
// Question box titled "询问"; true when the user answered Yes.
bool AskYesNo(const QString &text);
// "当前数据已更改，是否保存？" style question with Yes/No/Cancel.
MsgAnswer AskYesNoCancel(const QString &text);
