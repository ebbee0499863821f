// The page reader against SQLite itself: every value kind, page size,
// reserved space and text encoding read back as SQLite stores it, and rows
// found on intact pages however the pages above them are damaged.
#include <sqlite3.h>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

#include "data/sqlitesalvage.h"
#include "support/pagedamage.h"

namespace {

// Owns one SQLite connection for the length of a scope and closes it in the destructor.
struct Db {
  sqlite3 *db = nullptr;
  explicit Db(const QString &path) { sqlite3_open(path.toUtf8().constData(), &db); }
  ~Db() { sqlite3_close(db); }
  // True only when every statement in sql ran; callers wrap it in QVERIFY.
  bool exec(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// Shapes handed to the reader for the two tables fillValues creates: column names and declared
// types in table order, then 0 for t, whose id is the integer primary key, and -1 for named, which
// has a text key instead.
const SqliteSalvage::TableShape kValues{
    "t", {"id", "i", "r", "s", "b"}, {"integer", "integer", "real", "text", "blob"}, 0};
const SqliteSalvage::TableShape kNamed{"named", {"k", "v"}, {"text", "integer"}, -1};

// The values SQLite itself reads for every row of `table`, by rowid.
QMap<qint64, QVariantList> sqliteRows(sqlite3 *db, const char *table) {
  QMap<qint64, QVariantList> rows;
  sqlite3_stmt *s = nullptr;
  // Column 0 is the rowid and becomes the map key; the loop from column 1 collects the table's own
  // columns in declared order.
  sqlite3_prepare_v2(db, QByteArray("select rowid,* from ").append(table).constData(), -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    QVariantList values;
    for (int c = 1; c < sqlite3_column_count(s); ++c) {
      // Each value keeps the storage class SQLite reports; NULL falls to the default and becomes
      // an invalid QVariant, which compares equal to another invalid one in sameValue.
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
          values << QVariant(qint64(sqlite3_column_int64(s, c)));
          break;
        case SQLITE_FLOAT:
          values << QVariant(sqlite3_column_double(s, c));
          break;
        case SQLITE_TEXT:
          // sqlite3_column_text hands back UTF-8 whatever the database encoding, so rows of the
          // UTF-16 files compare like those of UTF-8 ones.
          values << QVariant(
              QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c)));
          break;
        case SQLITE_BLOB:
          values << QVariant(
              QByteArray(static_cast<const char *>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c)));
          break;
        default:
          values << QVariant();
      }
    }
    rows.insert(sqlite3_column_int64(s, 0), values);
  }
  sqlite3_finalize(s);
  return rows;
}

// A REAL column keeps whole numbers as integers in the file; SQLite hands
// them back as floats.
bool sameValue(const QVariant &found, const QVariant &expected) {
  // Example: row n=2 binds 2.0 to r; the reader may find integer 2, which passes here because 2
  // converts to 2.0.
  if (expected.typeId() == QMetaType::Double && found.typeId() == QMetaType::LongLong)
    return double(found.toLongLong()) == expected.toDouble();
  // The type check catches the reverse case: a float 2.0 found where SQLite reported integer 2
  // compares equal but still fails.
  return found == expected && found.typeId() == expected.typeId();
}

void compareRows(const QMap<qint64, QVariantList> &found, const QMap<qint64, QVariantList> &expected) {
  // Comparing the key lists first reports missing or extra rowids, so the value loop only has to
  // walk the expected keys.
  QCOMPARE(found.keys(), expected.keys());
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    const QVariantList f = found.value(it.key());
    QCOMPARE(f.size(), it.value().size());
    // A mismatch names the rowid and the column index, e.g. "row -3 column 2: …".
    for (int c = 0; c < f.size(); ++c)
      QVERIFY2(sameValue(f[c], it.value()[c]), qPrintable(QString("row %1 column %2: %3 vs %4")
                                                              .arg(it.key())
                                                              .arg(c)
                                                              .arg(f[c].toString(), it.value()[c].toString())));
  }
}

// Rows with integers of every stored width, floats, texts and blobs, short
// and spanning several overflow pages.
void fillValues(Db &d, int pageSize, int rows) {
  QVERIFY(d.exec("create table t(id integer primary key, i integer, r real, s text, b blob)"));
  QVERIFY(d.exec("create table named(k text primary key, v integer)"));
  // One transaction around the 400 rows of t and the 50 of named, so they land in a single commit.
  QVERIFY(d.exec("begin"));
  // Limits of each width SQLite stores integers in (1, 2, 3, 4, 6 and 8 bytes), plus 0 and 1,
  // which can be stored with no bytes at all; 200 needs two bytes. Row n takes ints[n % 16].
  const qint64 ints[] = {0,
                         1,
                         -1,
                         127,
                         -128,
                         200,
                         32767,
                         -32768,
                         8388607,
                         -8388608,
                         2147483647,
                         -2147483648LL,
                         140737488355327LL,
                         -140737488355328LL,
                         std::numeric_limits<qint64>::max(),
                         std::numeric_limits<qint64>::min()};
  sqlite3_stmt *s = nullptr;
  sqlite3_prepare_v2(d.db, "insert into t(id,i,r,s,b)values(?,?,?,?,?)", -1, &s, nullptr);
  for (int n = 0; n < rows; ++n) {
    // Rowid n+1, except that n % 7 == 3 gives -n: n=3 gives -3, so rowid 4 is never used and
    // negative keys are covered too.
    sqlite3_bind_int64(s, 1, n % 7 == 3 ? -n : n + 1);
    sqlite3_bind_int64(s, 2, ints[n % std::size(ints)]);
    // Every fifth row has a NULL real; odd n gets a fraction (n=1 gives -999.875), even n a whole
    // number such as 2.0, the case sameValue allows for.
    if (n % 5 == 4)
      sqlite3_bind_null(s, 3);
    else
      sqlite3_bind_double(s, 3, n % 2 ? n * 0.25 - 1000.125 : double(n));
    // Every 13th row (n=0, 13, 26, …) gets pageSize*3 characters of three UTF-8 bytes each,
    // spanning several overflow pages; the others get n % 40 repeats, 0 to 39.
    const QByteArray text =
        (QString("收据%1-").arg(n) + QString(n % 13 == 0 ? pageSize * 3 : n % 40, QChar(0x4E00 + n % 50))).toUtf8();
    sqlite3_bind_text(s, 4, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    // Every 17th row gets pageSize*2+5 bytes, again through overflow pages; the others get n % 9
    // bytes, so n=9 gives a zero-length blob. Every 11th row is NULL instead; n=0 is both and ends
    // NULL.
    QByteArray blob(n % 17 == 0 ? pageSize * 2 + 5 : n % 9, char(n));
    if (n % 11 == 0)
      sqlite3_bind_null(s, 5);
    else
      sqlite3_bind_blob(s, 5, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    // Reset lets the one prepared insert serve every row; the next pass replaces all five
    // bindings.
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_prepare_v2(d.db, "insert into named(k,v)values(?,?)", -1, &s, nullptr);
  // Its text primary key gives named an automatic index with one entry per key, 50 in all.
  for (int n = 0; n < 50; ++n) {
    const QByteArray key = QString("键%1").arg(n).toUtf8();
    sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, n * 1000);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  QVERIFY(d.exec("commit"));
}

}  // namespace

class TestSqliteSalvage : public QObject {
  Q_OBJECT
 private slots:
  // Page sizes at SQLite's lower and upper limits and in between, with and without reserved bytes
  // at each page's end, in all three text encodings.
  void readsWhatSqliteStored_data() {
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("reserved");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("512") << 512 << 0 << "UTF-8";
    QTest::newRow("4096, reserved space") << 4096 << 32 << "UTF-8";
    QTest::newRow("65536") << 65536 << 0 << "UTF-8";
    QTest::newRow("UTF-16le") << 1024 << 0 << "UTF-16le";
    QTest::newRow("UTF-16be, reserved space") << 2048 << 8 << "UTF-16be";
  }
  void readsWhatSqliteStored() {
    QFETCH(int, pageSize);
    QFETCH(int, reserved);
    QFETCH(QString, encoding);
    QTemporaryDir dir;
    const QString path = dir.filePath("values.db");
    QMap<qint64, QVariantList> expected, expectedNamed;
    {
      // The connection lives only in this block, so the file is closed before SqliteSalvage opens
      // it.
      Db d(path);
      QVERIFY(d.exec(QString("pragma page_size=%1").arg(pageSize).toUtf8().constData()));
      QVERIFY(d.exec(QString("pragma encoding='%1'").arg(encoding).toUtf8().constData()));
      int reserve = reserved;
      QCOMPARE(sqlite3_file_control(d.db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve), SQLITE_OK);
      fillValues(d, pageSize, 400);
      expected = sqliteRows(d.db, "t");
      expectedNamed = sqliteRows(d.db, "named");
    }
    // The key column is read back as the rowid itself.
    for (auto it = expected.begin(); it != expected.end(); ++it) it.value()[0] = it.key();
    SqliteSalvage salvage;
    QString error;
    QVERIFY2(salvage.load(path, &error), qPrintable(error));
    // The reader finds the page size from the file itself.
    QCOMPARE(salvage.pageSize(), pageSize);
    salvage.read({kValues, kNamed});
    compareRows(salvage.rows("t").rows, expected);
    compareRows(salvage.rows("named").rows, expectedNamed);
    QVERIFY(!salvage.rows("t").damaged);
    QCOMPARE(salvage.damagedPages(), 0);
    // The automatic index of the text key lists every row.
    const auto indexes = salvage.indexesOf("named");
    QCOMPARE(indexes.size(), 1);
    QVERIFY(indexes.first().complete);
    QCOMPARE(indexes.first().entries.size(), 50);
  }

  // Damage of every kind above or beside the leaf pages: every row on an
  // intact leaf page comes back, exactly the rows of a destroyed leaf page
  // are missing, and nothing is read from garbage.
  void findsRowsOnEveryIntactLeafPage_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("interior page") << "interior";
    QTest::newRow("root page") << "root";
    QTest::newRow("leaf page") << "leaf";
    QTest::newRow("file header") << "header";
    QTest::newRow("schema page") << "schema";
    QTest::newRow("overflow page") << "overflow";
  }
  void findsRowsOnEveryIntactLeafPage() {
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath("rows.db");
    // 3000 rows at page size 1024 make b's tree deep enough to have an interior page under the
    // root; a gets a row for every tenth, 300 in all.
    const int rows = 3000;
    {
      Db d(path);
      QVERIFY(d.exec("pragma page_size=1024"));
      QVERIFY(d.exec("create table a(id integer primary key, name text, n integer)"));
      QVERIFY(d.exec("create table b(id integer primary key, memo text, amount real, day text)"));
      QVERIFY(d.exec("create index ib on b(day)"));
      QVERIFY(d.exec("begin"));
      for (int n = 1; n <= rows; ++n) {
        // Row 1500 carries 3000 'm's and so overflows; every other memo has 40 + n % 30 'm's, at
        // most 69, after its "ROW<n>#" marker.
        const QString memo = QString("ROW%1#").arg(n) + QString(n == 1500 ? 3000 : 40 + n % 30, 'm');
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(d.db, "insert into b(id,memo,amount,day)values(?,?,?,?)", -1, &s, nullptr);
        sqlite3_bind_int64(s, 1, n);
        const QByteArray m = memo.toUtf8();
        sqlite3_bind_text(s, 2, m.constData(), int(m.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 3, n * 1.5);
        sqlite3_bind_text(s, 4, "2026-12-01", -1, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_finalize(s);
        if (n % 10 == 0) QVERIFY(d.exec(QString("insert into a(name,n)values('A%1',%1)").arg(n).toUtf8().constData()));
      }
      QVERIFY(d.exec("commit"));
    }
    SqlitePages pages(path);
    QVERIFY(pages.ok());
    // Used below as page number to the row numbers whose marker lies on that page.
    const QMap<int, QList<int>> onPage = pages.markers("ROW");
    int root = 0;
    {
      Db d(path);
      sqlite3_stmt *s = nullptr;
      // b's root page number, read back from the schema before any damage.
      sqlite3_prepare_v2(d.db, "select rootpage from sqlite_master where name='b'", -1, &s, nullptr);
      sqlite3_step(s);
      root = sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
    }
    // The root must be an interior page, the same type the interior case looks for among its
    // children.
    QCOMPARE(pages.type(root), 0x05);
    QSet<int> lost;     // rows that must be missing afterwards
    QSet<int> mayLose;  // of which `lostCount` may be missing (a leaf page's rows)
    int lostCount = 0;
    int target = 0;
    // Every case but leaf and overflow leaves lost empty: every row must survive.
    if (damage == "interior") {
      for (const int child : pages.children(root))
        if (pages.type(child) == 0x05) target = child;
      QVERIFY2(target, "the table should be three levels deep");
    } else if (damage == "root") {
      target = root;
    } else if (damage == "leaf") {
      // The middle page among those holding markers; its rows may go, and exactly as many as it
      // has cells must.
      target = std::next(onPage.cbegin(), onPage.size() / 2).key();
      for (const int n : onPage.value(target)) mayLose.insert(n);
      lostCount = pages.cellCount(target);
      QVERIFY(lostCount > 0);
    } else if (damage == "schema") {
      target = 1;
    } else if (damage == "overflow") {
      // The row with the long memo loses its content; its rowid stays known.
      for (int n = 2; n <= pages.bytes.size() / 1024; ++n)
        if (pages.page(n).at(0) == '\0' && pages.page(n).contains(QByteArray(500, 'm'))) {
          target = n;
          break;
        }
      QVERIFY(target);
      lost.insert(1500);
    }
    if (damage == "header") {
      // Zeroing the first 100 bytes wipes SQLite's file header, page size included, yet load must
      // still report 1024 below.
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      f.write(QByteArray(100, '\0'));
    } else {
      QVERIFY(OverwritePage(path, 1024, target));
    }

    SqliteSalvage salvage;
    QVERIFY(salvage.load(path, nullptr));
    QCOMPARE(salvage.pageSize(), 1024);
    salvage.read({{"a", {"id", "name", "n"}, {"integer", "text", "integer"}, 0},
                  {"b", {"id", "memo", "amount", "day"}, {"integer", "text", "real", "text"}, 0}});
    const SqliteSalvage::TableRows b = salvage.rows("b");
    QSet<int> missing;
    for (int n = 1; n <= rows; ++n) {
      if (!b.rows.contains(n)) {
        missing.insert(n);
        continue;
      }
      const QVariantList v = b.rows.value(n);
      QCOMPARE(v.value(0).toLongLong(), qint64(n));
      QVERIFY(v.value(1).toString().startsWith(QString("ROW%1#").arg(n)));
      QCOMPARE(v.value(2).toDouble(), n * 1.5);
    }
    // Without a leaf case the missing set must equal lost exactly: empty, or {1500} for overflow.
    if (mayLose.isEmpty()) {
      QCOMPARE(missing, lost);
    } else {
      // For a leaf, every missing row must come from that page's markers, and their number must be
      // its cell count.
      QVERIFY(mayLose.contains(missing));
      QCOMPARE(missing.size(), lostCount);
    }
    // Rows found plus rows missing is exactly 3000, so no extra rowid can appear.
    QCOMPARE(b.rows.size(), rows - missing.size());  // nothing made up from garbage
    QCOMPARE(salvage.rows("a").rows.size(), rows / 10);
    // Only the header case leaves every page of b intact, so only it reports b undamaged.
    QCOMPARE(b.damaged, damage != "header");
    if (damage == "overflow") QCOMPARE(b.unreadable, QSet<qint64>{1500});
    // The index still lists every row: what is lost can be counted.
    const auto index = salvage.indexesOf("b").value("ib");
    // The index name ib is held on the schema page, so the check is skipped when that page is the
    // one destroyed.
    if (damage != "schema") {
      QVERIFY(index.complete);
      QCOMPARE(index.entries.size(), rows);
    }
  }

  // Old copies of rows on loose pages never replace or add to what intact
  // pages of the tree hold.
  void oldCopiesOfPagesAreNotRevived() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.db");
    {
      Db d(path);
      QVERIFY(d.exec("pragma page_size=1024"));
      QVERIFY(d.exec("create table b(id integer primary key, memo text)"));
      QVERIFY(d.exec("begin"));
      // 500 rows of about 70 bytes fill many 1024-byte leaves; each memo ends in 60 'x'.
      for (int n = 1; n <= 500; ++n)
        QVERIFY(
            d.exec(QString("insert into b values(%1,'ROW%1#%2')").arg(n).arg(QString(60, 'x')).toUtf8().constData()));
      QVERIFY(d.exec("commit"));
    }
    // A stray copy of a leaf page, as a crash or an old tool may leave one:
    // appended to the file with its rows changed and one row added that
    // was deleted meanwhile.
    SqlitePages pages(path);
    const QMap<int, QList<int>> onPage = pages.markers("ROW");
    const int leaf = std::next(onPage.cbegin(), 3).key();
    QByteArray copy = pages.page(leaf);
    // replace changes every run of five 'x', so each memo on the copy ends in twelve "OLD!!".
    copy.replace(QByteArray("xxxxx"), QByteArray("OLD!!"));
    {
      QFile f(path);
      // Appended, the copy sits on a page number past the tree that no tree page points to.
      QVERIFY(f.open(QIODevice::Append));
      f.write(copy);
    }
    SqliteSalvage salvage;
    QVERIFY(salvage.load(path, nullptr));
    salvage.read({{"b", {"id", "memo"}, {"integer", "text"}, 0}});
    const auto b = salvage.rows("b");
    QCOMPARE(b.rows.size(), 500);
    for (const QVariantList &v : b.rows) QVERIFY(!v.value(1).toString().contains("OLD!!"));
    QCOMPARE(b.fromLoosePages, 0);
  }

  void refusesWhatIsNoDataFile() {
    QTemporaryDir dir;
    QFile f(dir.filePath("junk"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 100 bytes of 'x' are no SQLite header, so load must fail and say why.
    f.write(QByteArray(100, 'x'));
    f.close();
    SqliteSalvage salvage;
    QString error;
    QVERIFY(!salvage.load(f.fileName(), &error));
    QVERIFY(!error.isEmpty());
    // A path that does not exist is refused as well.
    QVERIFY(!SqliteSalvage().load(dir.filePath("none"), &error));
  }
};

// No widget is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSqliteSalvage)
#include "tst_sqlitesalvage.moc"
