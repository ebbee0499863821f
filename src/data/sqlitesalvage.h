#pragma once
// Reads the rows of a damaged SQLite file page by page, following the file
// format itself rather than SQLite's b-tree cursor, so that every intact
// table leaf page gives its rows even when pages above it are lost.
//
// Tables are walked from their root pages (found in sqlite_schema) first.
// Leaf pages no walk reached ("loose" pages: children of a damaged interior
// page, or pages of a table whose schema entry is lost) are then told apart
// by the shape of their records: the number of columns, the types stored
// and the rowid column kept as NULL. Free-list pages are never read as rows.
//
// Which copy of a row wins:
// - a row on a page reached through the b-tree always wins;
// - a loose row whose rowid lies in the key range of an intact page reached
//   through the b-tree is an old copy (that page says the row is gone) and is
//   dropped;
// - of loose copies that differ, the one on the highest-numbered page is
//   kept (pages are taken from the end of the file as it grows, so that is
//   most often the newest); such rows are counted in differingCopies.
//
// Nothing read from the file is trusted: every offset, length and page number
// is checked against the page and the file, walks never visit a page twice
// and overflow chains end at the length their row declares.
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class SqliteSalvage {
 public:
  // A table as the caller expects it: column names and declared types in
  // order; keyColumn is the INTEGER PRIMARY KEY column (held as the rowid in
  // the file), or -1.
  struct TableShape {
    QString name;
    QStringList columns;
    QStringList types;
    int keyColumn = -1;
  };

  struct TableRows {
    // By rowid; the values in column order with the key column filled in.
    // A row stored before columns were added has fewer values: the rest are
    // the columns' defaults.
    QMap<qint64, QVariantList> rows;
    // A page of the table could not be read, or a row only in part.
    bool damaged = false;
    // Rowids seen whose content could not be read (a broken overflow chain).
    QSet<qint64> unreadable;
    int fromLoosePages = 0;
    int differingCopies = 0;
  };

  struct IndexEntries {
    QString table;
    QVector<QVariantList> entries;  // the indexed values, then the rowid
    bool complete = false;          // every page of the index was read
  };

  SqliteSalvage() = default;
  SqliteSalvage(const SqliteSalvage &) = delete;
  SqliteSalvage &operator=(const SqliteSalvage &) = delete;
  ~SqliteSalvage();

  // Opens the file read-only and reads its header; false when it cannot be
  // read at all (a damaged header alone is not fatal: the page size is then
  // told from the pages).
  bool load(const QString &path, QString *error);
  // Reads the rows of `tables` and the entries of their indexes.
  void read(const QVector<TableShape> &tables);

  TableRows rows(const QString &table) const { return tables_.value(table.toLower()); }
  // The indexes of `table` whose root page could be found, by index name.
  QMap<QString, IndexEntries> indexesOf(const QString &table) const;

  int pageSize() const { return pageSize_; }
  int pageCount() const { return pageCount_; }
  // Pages that were meant to hold rows or index entries but could not be read.
  int damagedPages() const { return damagedPages_; }
  // Intact leaf pages with rows that no table could be told for.
  int unassignedPages() const { return unassignedPages_; }

  struct Record;
  struct LeafCell;
  struct LeafPage;

 private:
  struct WalkState;
  struct Range {
    qint64 low;  // exclusive, unless lowOpen
    qint64 high;
    bool lowOpen;
  };

  const uchar *page(qint64 number) const;
  int headerOffset(qint64 number) const { return number == 1 ? 100 : 0; }
  bool guessPageSize();
  void readFreeList();
  bool payload(const uchar *start, const uchar *cellEnd, qint64 total, bool index, QByteArray *out,
               QVector<qint64> *chain) const;
  bool decodeRecord(const QByteArray &bytes, Record *record) const;
  LeafPage readTableLeaf(qint64 number) const;
  void walkTable(qint64 number, const Range &range, int depth, WalkState *state);
  void walkIndex(qint64 number, int depth, IndexEntries *out, bool *broken);
  void readSchema();
  void scanLoosePages(const QVector<TableShape> &tables, const QSet<QString> &brokenTables);

  QFile file_;
  QByteArray buffer_;
  const uchar *data_ = nullptr;
  qint64 size_ = 0;
  int pageSize_ = 0;
  int usable_ = 0;
  int encoding_ = 1;  // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
  qint64 pageCount_ = 0;
  qint64 freeListTrunk_ = 0;
  QVector<quint8> pageUse_;  // what a page was found to be; 0 = not reached
  int damagedPages_ = 0;
  int unassignedPages_ = 0;

  struct SchemaEntry {
    QString type, name, table;
    qint64 root = 0;
  };
  QVector<SchemaEntry> schema_;
  QHash<QString, TableRows> tables_;
  QHash<QString, QVector<Range>> intactRanges_;
  QMap<QString, IndexEntries> indexes_;
};
