#pragma once
// Memo text as the designer shows it: data fields by their plain names
// (客户名称 for frxDBDataset1."客户名称", 明细.房号 for a line field), while
// the template keeps the whole expression.
#include <QString>

QString DisplayText(const QString &memoText);
