#pragma once
// The mnemonic code (助记码) stored as `namecode` beside every master-data
// name: each Chinese character becomes the upper-case initial of its pinyin
// reading, every other character stays as it is.
#include <QByteArray>
#include <QString>

// "标准间1" gives "BZJ1", "（测试）" gives "（CS）". Latin letters keep their
// case. Characters that GBK cannot represent (emoji, rare characters) are
// kept unchanged, and the rest of the name is still converted.
QString MakeNameCode(const QString &name);

// The initials over GBK bytes: ASCII bytes are copied, each double-byte
// GB2312 character (rows 16 to 87) becomes one letter, anything else
// (symbols, full-width forms, GBK extension characters) is copied unchanged.
// A lead byte without its trail byte at the end is copied as it is.
QByteArray PinyinInitials(const QByteArray &gbk);
