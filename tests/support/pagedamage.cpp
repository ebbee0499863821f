/*
 * Reads a whole SQLite file into memory once and cuts pages out of that copy by number. The page
 * size comes from the file header, and the b-tree page header gives the type, cell count and child
 * pointers. OverwritePage changes the file on disk, not a copy already read.
 */
#include "support/pagedamage.h"

#include <QFile>
#include <QtEndian>

SqlitePages::SqlitePages(const QString &file) : path(file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return;
  bytes = f.readAll();
  if (bytes.size() < 100) return;
  const int encoded = qFromBigEndian<quint16>(bytes.constData() + 16);
  // A 1 in the two-byte size field stands for 65536, which two bytes cannot hold.
  pageSize = encoded == 1 ? 65536 : encoded;
}

QByteArray SqlitePages::page(int number) const { return bytes.mid(qint64(number - 1) * pageSize, pageSize); }

int SqlitePages::type(int number) const {
  const QByteArray p = page(number);
  // Page 1 begins with the 100-byte file header, and its b-tree header follows it.
  const int h = number == 1 ? 100 : 0;
  return p.size() > h ? uchar(p.at(h)) : -1;
}

int SqlitePages::cellCount(int number) const {
  const QByteArray p = page(number);
  const int h = number == 1 ? 100 : 0;
  return p.size() > h + 5 ? qFromBigEndian<quint16>(p.constData() + h + 3) : 0;
}

QList<int> SqlitePages::children(int number) const {
  const QByteArray p = page(number);
  const int h = number == 1 ? 100 : 0;
  QList<int> out;
  const int count = qFromBigEndian<quint16>(p.constData() + h + 3);
  for (int i = 0; i < count; ++i) {
    const int at = qFromBigEndian<quint16>(p.constData() + h + 12 + 2 * i);
    // Each cell of an interior table page starts with the page number of its left child.
    out << int(qFromBigEndian<quint32>(p.constData() + at));
  }
  out << int(qFromBigEndian<quint32>(p.constData() + h + 8));
  return out;
}

QMap<int, QList<int>> SqlitePages::markers(const QByteArray &prefix, int pageType) const {
  QMap<int, QList<int>> out;
  for (int n = 1; qint64(n) * pageSize <= bytes.size(); ++n) {
    if (type(n) != pageType) continue;
    const QByteArray p = page(n);
    for (qsizetype at = p.indexOf(prefix); at >= 0; at = p.indexOf(prefix, at + 1)) {
      const qsizetype end = p.indexOf('#', at + prefix.size());
      bool ok = false;
      // With prefix "R", the bytes "R17#" give 17, and text that isn't a number is skipped.
      const int value = end > 0 ? p.mid(at + prefix.size(), end - at - prefix.size()).toInt(&ok) : 0;
      if (ok) out[n] << value;
    }
  }
  return out;
}

bool OverwritePage(const QString &path, int pageSize, int number) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(number - 1) * pageSize)) return false;
  return f.write(QByteArray(pageSize, char(0x5A))) == pageSize && f.flush();
}
