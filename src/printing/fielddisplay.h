#pragma once
// Memo text as the designer shows it: receipt fields inside [expressions] by
// their plain names (客户名称 for frxDBDataset1."客户名称", 明细.房号 for the
// line field frxDBDataset2."房号"), while the template keeps the whole
// expression. Only the known receipt fields are shortened, so that the two
// directions undo each other exactly; literal text outside the brackets,
// 'strings', function names, numbers, Page#, Date and Time stay as they are.
#include <QString>

QString DisplayText(const QString &memoText);
// The inverse: plain field names typed in the designer become the
// expressions the template stores. Whole expressions pass unchanged.
QString StoredText(const QString &shownText);
