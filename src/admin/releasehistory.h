#pragma once
// The release history shown by "升级日志": a fixed text and the parts of it
// that are coloured (contact block green; the start of every upgrade line red
// and bold; the start of every release line maroon and bold) or linked.
#include <QList>
#include <QString>

#include "core/helpaddresses.h"

// The release history; the contact block lists only the addresses that are set.
QString ReleaseHistoryText(const HelpAddresses &addresses);

enum class HistoryMarkKind { Contact, Upgrade, Release, Link };

struct HistoryMark {
  HistoryMarkKind kind;
  int start = 0;  // character offset in the text
  int length = 0;
  QString url;  // Link only
};

// The marks of a text: the contact block between the first two dashed rules, the
// first 13 characters of each line containing "升级内容：", the first 14 of
// each line containing "正式版发布！", and every web or mail address.
QList<HistoryMark> ReleaseHistoryMarks(const QString &text);
