/*
 * Copies the program's tables between two databases of either engine and tallies both sides to
 * prove the copy. CopyProgramTables empties every target table first, then for each table reads
 * the columns both sides share through a RowReader and passes the rows to a BatchInserter, which
 * binds them into multi-row prepared inserts. On a server, RowReader pages through a cursor with
 * the fixed name tablecopy and closes it when destroyed, so only one reader can be open at a time.
 * CompareProgramTables runs one aggregate select per table on each side through tally and compares
 * the results. ResetServerIdentities runs after a copy up to a server.
 */
#include "data/tablecopy.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>
#include <cmath>

#include "data/schema.h"
#include "data/sqldialect.h"

namespace {

// Rows per fetch from a server cursor, and the most bound values one insert
// statement carries (both engines take far more; more gains nothing).
constexpr int kFetchRows = 5000;
constexpr int kValuesPerInsert = 6000;
constexpr int kMostRowsPerInsert = 500;

bool onServer(const QSqlDatabase &db) { return EngineOf(db) == SqlEngine::Postgres; }

QString errorOf(const QSqlQuery &q, const QString &what) {
  return what + QStringLiteral("：") + q.lastError().text().trimmed();
}

bool run(QSqlDatabase db, const QString &sql, QString *error) {
  QSqlQuery q(db);
  if (q.exec(sql)) return true;
  if (error) *error = errorOf(q, sql);
  return false;
}

struct Column {
  QString name;  // lower case: both engines fold unquoted names alike
  QMetaType::Type type = QMetaType::QString;
};

// The columns of `table` that both databases have, typed as `from` stores them.
QList<Column> sharedColumns(QSqlDatabase from, QSqlDatabase to, const QString &table) {
  // Matching is by lower-cased name, and the order follows the source record. A column that only
  // one side has is dropped, and its type is taken from `from`.
  const QSqlRecord source = from.record(table);
  const QSqlRecord target = to.record(table);
  QStringList targetNames;
  for (int i = 0; i < target.count(); ++i) targetNames << target.fieldName(i).toLower();
  QList<Column> columns;
  for (int i = 0; i < source.count(); ++i) {
    const QString name = source.fieldName(i).toLower();
    if (targetNames.contains(name)) columns << Column{name, QMetaType::Type(source.field(i).metaType().id())};
  }
  return columns;
}

QStringList namesOf(const QList<Column> &columns) {
  QStringList n;
  for (const Column &c : columns) n << c.name;
  return n;
}

// These types are summed by value in tally. Any other type is summed by its length, and only
// Double is marked inexact.
bool isNumber(QMetaType::Type t) {
  return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong ||
         t == QMetaType::Double;
}

// Reads the rows of one select in order: a forward query on a data file, a
// cursor in the caller's transaction on a server (so a large table is not
// held in memory whole).
class RowReader {
 public:
  // On a server the cursor is declared and the first batch is fetched at once, so ok() is false if
  // either step fails. error_ is filled by run for the declare and by fail for the fetch.
  RowReader(QSqlDatabase db, const QString &select) : db_(db), query_(db) {
    query_.setForwardOnly(true);
    if (onServer(db_)) {
      cursor_ = true;
      ok_ = run(db_, QStringLiteral("declare tablecopy no scroll cursor for ") + select, &error_) && fetch();
    } else {
      ok_ = query_.exec(select);
      if (!ok_) error_ = errorOf(query_, select);
    }
  }
  ~RowReader() {
    query_.finish();
    // Closing the cursor frees the name tablecopy, so the reader for the next table can declare it
    // again.
    if (cursor_ && ok_) run(db_, QStringLiteral("close tablecopy"), nullptr);
  }
  RowReader(const RowReader &) = delete;
  RowReader &operator=(const RowReader &) = delete;

  bool ok() const { return ok_; }
  QString error() const { return error_; }
  // The next row, false at the end or on an error (then ok() is false).
  bool next() {
    if (!ok_) return false;
    if (query_.next()) return true;
    if (query_.lastError().isValid()) return fail();
    // A fetch that returned fewer than kFetchRows rows means the cursor is exhausted, so no
    // further fetch is sent. For 12000 rows the fetches bring 5000, 5000 and 2000 rows, then
    // reading stops. For exactly 10000 rows a third fetch returns none, and query_.next() ends the
    // reading.
    if (!cursor_ || fetched_ < kFetchRows) return false;
    return fetch() && query_.next();
  }
  QVariant value(int i) const { return query_.value(i); }

 private:
  bool fetch() {
    // Each fetch re-executes query_, replacing its result set with the next kFetchRows rows of the
    // cursor.
    if (!query_.exec(QStringLiteral("fetch forward %1 from tablecopy").arg(kFetchRows))) return fail();
    fetched_ = query_.size();
    return true;
  }
  bool fail() {
    error_ = errorOf(query_, QStringLiteral("读取"));
    ok_ = false;
    return false;
  }

  QSqlDatabase db_;
  QSqlQuery query_;
  bool cursor_ = false;
  bool ok_ = false;
  int fetched_ = 0;
  QString error_;
};

// Inserts rows in batches of one multi-row statement each.
class BatchInserter {
 public:
  BatchInserter(QSqlDatabase db, const QString &table, const QStringList &columns)
      : db_(db), table_(table), columns_(columns) {
    // Each statement holds kValuesPerInsert divided by the column count, kept between 1 and
    // kMostRowsPerInsert. With 20 columns that is 300 rows per statement; with 8 columns 750,
    // capped to 500; with 7000 columns 0, raised to 1.
    rowsPerStatement_ = qBound(1, kValuesPerInsert / qMax(1, int(columns.size())), kMostRowsPerInsert);
  }
  bool add(const QVariantList &row, QString *error) {
    pending_ += row;
    // pending_ is a flat, row-major list of values, and it is sent as soon as it holds one full
    // statement's worth.
    if (pending_.size() < rowsPerStatement_ * columns_.size()) return true;
    return flush(error);
  }
  bool flush(QString *error) {
    if (pending_.isEmpty()) return true;
    const int rows = int(pending_.size() / columns_.size());
    // Two prepared statements are kept. The full-size one is reused for every full batch, and the
    // partial one serves only the last, shorter batch. Either is prepared again only when its row
    // count differs, and both counts start at 0, so the first use always prepares.
    QSqlQuery &q = rows == rowsPerStatement_ ? full_ : partial_;
    if (rows != preparedRows(q)) {
      q = QSqlQuery(db_);
      if (!q.prepare(statement(rows))) {
        if (error) *error = errorOf(q, table_);
        return false;
      }
      (rows == rowsPerStatement_ ? fullRows_ : partialRows_) = rows;
    }
    // The placeholders are positional and row-major, matching statement(): value i of the flat
    // list goes to the i-th "?".
    for (int i = 0; i < pending_.size(); ++i) q.bindValue(i, pending_[i]);
    pending_.clear();
    if (!q.exec()) {
      if (error) *error = errorOf(q, table_);
      return false;
    }
    return true;
  }

 private:
  int preparedRows(const QSqlQuery &q) const { return &q == &full_ ? fullRows_ : partialRows_; }
  QString statement(int rows) const {
    const QString one =
        QStringLiteral("(") + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) + ')';
    return QStringLiteral("insert into ") + table_ + '(' + columns_.join(QLatin1Char(',')) + QStringLiteral(")values") +
           QStringList(rows, one).join(QLatin1Char(','));
  }

  QSqlDatabase db_;
  QString table_;
  QStringList columns_;
  int rowsPerStatement_ = 1;
  QVariantList pending_;
  QSqlQuery full_, partial_;
  int fullRows_ = 0, partialRows_ = 0;
};

// This count only sizes the progress total, so a failed count adds 0 rather than stopping the
// copy.
qint64 countRows(QSqlDatabase db, const QString &table) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("select count(*) from ") + table) && q.next() ? q.value(0).toLongLong() : 0;
}

// For number columns the values themselves are summed; for other columns their lengths are summed.
// coalesce makes an empty table sum to 0 rather than NULL. All sums are read back as double.
bool tally(QSqlDatabase db, const QString &table, const QList<Column> &columns, TableTally *t, QString *error) {
  QStringList parts{QStringLiteral("count(*)")};
  t->table = table;
  for (const Column &c : columns) {
    const bool number = isNumber(c.type);
    parts
        << (number ? QStringLiteral("coalesce(sum(%1),0)") : QStringLiteral("coalesce(sum(length(%1)),0)")).arg(c.name);
    t->columns << (number ? c.name : QStringLiteral("length(%1)").arg(c.name));
    t->inexact << (c.type == QMetaType::Double);
  }
  QSqlQuery q(db);
  q.setForwardOnly(true);
  const QString sql = QStringLiteral("select ") + parts.join(QLatin1Char(',')) + QStringLiteral(" from ") + table;
  if (!q.exec(sql) || !q.next()) {
    if (error) *error = errorOf(q, table);
    return false;
  }
  t->rows = q.value(0).toLongLong();
  for (int i = 0; i < columns.size(); ++i) t->sums << q.value(i + 1).toDouble();
  return true;
}

}  // namespace

bool CopyProgramTables(QSqlDatabase from, QSqlDatabase to, QString *error, const CopyProgress &progress) {
  const QStringList tables = ProgramTableNames();
  // Tables go in order, so the first to empty is the first to fill.
  for (const QString &table : tables)
    if (!run(to, QStringLiteral("delete from ") + table, error)) return false;

  // The rows are counted only when progress is wanted. Progress is reported every 2000 rows as
  // permille: 4000 rows done of 10000 gives 400. qMax keeps an empty source from dividing by zero.
  qint64 total = 0, done = 0;
  if (progress) {
    for (const QString &table : tables) total += countRows(from, table);
    progress(0);
  }
  for (const QString &table : tables) {
    const QStringList columns = namesOf(sharedColumns(from, to, table));
    // Without shared columns, the select and the insert would have no columns at all.
    if (columns.isEmpty()) {
      if (error) *error = QStringLiteral("%1：没有共同的列").arg(table);
      return false;
    }
    RowReader rows(from, QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") + table);
    BatchInserter insert(to, table, columns);
    QVariantList row;
    row.reserve(columns.size());
    while (rows.next()) {
      row.clear();
      for (int i = 0; i < columns.size(); ++i) row << rows.value(i);
      if (!insert.add(row, error)) return false;
      if (progress && ++done % 2000 == 0) progress(int(1000 * done / qMax<qint64>(1, total)));
    }
    // next() returns false both at the end and on an error, so ok() tells the two apart.
    if (!rows.ok()) {
      if (error) *error = table + QStringLiteral("：") + rows.error();
      return false;
    }
    // Sends the rows still pending after the last full batch.
    if (!insert.flush(error)) return false;
  }
  if (progress) progress(1000);
  return true;
}

QString CompareProgramTables(QSqlDatabase from, QSqlDatabase to, QList<TableTally> *fromTallies) {
  QString error;
  for (const QString &table : ProgramTableNames()) {
    const QList<Column> columns = sharedColumns(from, to, table);
    TableTally a, b;
    if (!tally(from, table, columns, &a, &error) || !tally(to, table, columns, &b, &error)) return error;
    // The tally of `from` is appended before the comparison, so after an early return the list
    // ends with the table that differed.
    if (fromTallies) *fromTallies << a;
    if (a.rows != b.rows) return QStringLiteral("%1：行数 %2 / %3").arg(table).arg(a.rows).arg(b.rows);
    for (int i = 0; i < a.sums.size(); ++i) {
      // A server keeps six decimals: each row may move by half of the last.
      const double slack = a.inexact[i] ? 0.5e-6 * double(a.rows) + 1e-9 * std::fabs(a.sums[i]) : 0.5;
      if (std::fabs(a.sums[i] - b.sums[i]) > slack)
        return QStringLiteral("%1：%2 合计 %3 / %4")
            .arg(table, a.columns[i], QString::number(a.sums[i], 'f', 6), QString::number(b.sums[i], 'f', 6));
    }
  }
  return QString();
}

bool ResetServerIdentities(QSqlDatabase db, QString *error) {
  // A data file has no identity sequences, so there is nothing to move.
  if (!onServer(db)) return true;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("select table_name,column_name from information_schema.columns "
                             "where table_schema=current_schema() and is_identity='YES'"))) {
    if (error) *error = errorOf(q, QStringLiteral("identity"));
    return false;
  }
  // The whole catalog result is read before any setval runs on the same connection.
  QList<QPair<QString, QString>> identities;
  while (q.next()) identities << qMakePair(q.value(0).toString(), q.value(1).toString());
  for (const auto &id : identities) {
    QSqlQuery set(db);
    // Names come from the catalog; the next key is one past the largest.
    if (!set.prepare(QStringLiteral("select setval(pg_get_serial_sequence(?,?),"
                                    "coalesce((select max(%2) from %1),0)+1,false)")
                         .arg(id.first, id.second))) {
      if (error) *error = errorOf(set, id.first);
      return false;
    }
    set.addBindValue(id.first);
    set.addBindValue(id.second);
    if (!set.exec()) {
      if (error) *error = errorOf(set, id.first);
      return false;
    }
  }
  return true;
}
