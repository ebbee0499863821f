#pragma once
// Page-level access to an SQLite file for tests that damage chosen pages:
// which pages hold a marker text, the children of an interior page, and
// overwriting a page with garbage.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct SqlitePages {
  explicit SqlitePages(const QString &path);
  bool ok() const { return pageSize > 0; }
  QByteArray page(int number) const;  // 1-based
  int type(int number) const;         // the b-tree page type byte
  int cellCount(int number) const;
  // Child page numbers of an interior page, the right-most last.
  QList<int> children(int number) const;
  // For every leaf page of `type` the numbers that follow `prefix` in the
  // page's bytes (marker texts "PREFIX<number>#"). Unused space of a page
  // may still hold old copies of cells: a page lists at least the markers of
  // its rows.
  QMap<int, QList<int>> markers(const QByteArray &prefix, int type = 0x0D) const;

  QString path;
  QByteArray bytes;
  int pageSize = 0;
};

// Overwrites page `number` of the file with a repeated garbage byte.
bool OverwritePage(const QString &path, int pageSize, int number);
