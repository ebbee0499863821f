/*
 * Copies rows recovered by SqliteSalvage into a new data file and accounts for what was lost.
 * TableShapeOf reads a table's layout through table_info, and InsertSalvagedRows maps each
 * recovered record onto the new file's columns by position. AccountSalvage runs after every table
 * is filled: it compares the rowids in the new file with those the damaged file's indexes and
 * unreadable-row sets name, deletes lines whose receipt did not arrive and writes xt_log entries
 * for receipts that lost lines. The results go into a SalvageSummary that SalvageSummaryText turns
 * into the repair message. Each step reports failure as a false return with the query's error
 * text.
 */
#include "data/salvagecopy.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The receipt and receipt-line tables, which are accounted for separately from all the others.
const QString kSale = QStringLiteral("ss_sale");
const QString kLine = QStringLiteral("ss_saledetail");

// Copies the query's error text when the caller asked for it and returns false, so callers can
// write return fail(q, error).
bool fail(const QSqlQuery &q, QString *error) {
  if (error) *error = q.lastError().text();
  return false;
}

// Rowids a table's indexes list: the last value of every entry.
QSet<qint64> indexedRowids(const QMap<QString, SqliteSalvage::IndexEntries> &indexes, bool *someComplete) {
  // A set, so a rowid listed by several indexes of the table counts only once.
  QSet<qint64> rowids;
  *someComplete = false;
  // One index read to its end is enough to mark the table's indexed rowids as complete.
  for (const SqliteSalvage::IndexEntries &index : indexes) {
    *someComplete = *someComplete || index.complete;
    for (const QVariantList &e : index.entries)
      if (!e.isEmpty()) rowids.insert(e.last().toLongLong());
  }
  return rowids;
}

bool readKeys(QSqlDatabase db, const QString &sql, QSet<qint64> *keys, QString *error) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(sql)) return fail(q, error);
  while (q.next()) keys->insert(q.value(0).toLongLong());
  // An error raised while stepping, after exec succeeded, also fails the read.
  return !q.lastError().isValid() || fail(q, error);
}

// Counts one table: rows in the new file, and rows the damaged file held
// (by its indexes and the rows seen but unreadable) that did not arrive.
bool tally(const SqliteSalvage &salvage, QSqlDatabase to, const QString &table, bool unreadable,
           SalvageFigures *figures, QString *error) {
  QSet<qint64> present;
  // An unreadable table counts as holding nothing, so present stays empty and every known rowid
  // counts as lost.
  if (!unreadable && !readKeys(to, QStringLiteral("select rowid from ") + table, &present, error)) return false;
  const SqliteSalvage::TableRows rows = salvage.rows(table);
  bool complete = false;
  // Known rowids are everything the damaged file's indexes list plus the rows that were seen but
  // could not be read.
  QSet<qint64> known = indexedRowids(salvage.indexesOf(table), &complete);
  known.unite(rows.unreadable);
  figures->recovered += present.size();
  // Lost rows are the known ones that did not arrive. For example, indexes list rowids 1 to 10,
  // rowid 11 was unreadable and 8 of 1 to 10 arrived: 11 minus 8 gives 3 lost. Arrived rows that
  // no index named still count as recovered.
  figures->lost += int(known.subtract(present).size());
  // When the salvage reports the table damaged and none of its indexes is complete, rows may be
  // gone that no list names, so the lost figure becomes only a floor.
  if (rows.damaged && !complete) figures->lostKnown = false;
  return true;
}

// Gives the receipt number when one is known, or else a placeholder with the key; for example, key
// 42 with no number gives （收据键42）.
QString receiptName(qint64 saleid, const QHash<qint64, QString> &numbers) {
  const QString number = numbers.value(saleid);
  return number.isEmpty() ? QStringLiteral("（收据键%1）").arg(saleid) : number;
}

QString listed(const QStringList &items) {
  // At most 100 names are joined. A longer list shows its first 100 and then its total; for
  // example, 250 names end with " 等250张".
  constexpr int kShown = 100;
  if (items.size() <= kShown) return items.join(QStringLiteral("、"));
  return items.mid(0, kShown).join(QStringLiteral("、")) + QStringLiteral(" 等%1张").arg(items.size());
}

QString figureText(const QString &what, const QString &unit, const SalvageFigures &f) {
  // One line per group of tables. When lostKnown is false, the lost figure is shown as a minimum,
  // or replaced by "cannot be counted" when it is zero.
  QString text = QStringLiteral("\n%1：恢复%2%3，").arg(what).arg(f.recovered).arg(unit);
  if (f.lostKnown) return text + QStringLiteral("丢失%1%2").arg(f.lost).arg(unit);
  return text + (f.lost > 0 ? QStringLiteral("丢失至少%1%2（其余无法统计）").arg(f.lost).arg(unit)
                            : QStringLiteral("丢失数目无法统计"));
}

}  // namespace

// table_info supplies the name in column 1, the declared type in column 2 and the primary-key
// position in column 5 (0 when the column is not part of the key). A failed exec leaves the shape
// with only its name; an error while stepping returns no columns and keyColumn -1.
SqliteSalvage::TableShape TableShapeOf(QSqlDatabase db, const QString &table) {
  SqliteSalvage::TableShape shape;
  shape.name = table;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("pragma table_info(\"") + table + QStringLiteral("\")"))) return shape;
  int keys = 0;
  int key = -1;
  while (q.next()) {
    shape.columns << q.value(1).toString();
    shape.types << q.value(2).toString();
    // Every key column is counted, but only an INTEGER one is remembered as the candidate key
    // column.
    if (q.value(5).toInt() > 0) {
      ++keys;
      if (q.value(2).toString().compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
        key = shape.columns.size() - 1;
    }
  }
  if (q.lastError().isValid()) return {table, {}, {}, -1};
  // Only a lone INTEGER PRIMARY KEY is the rowid itself.
  shape.keyColumn = keys == 1 ? key : -1;
  return shape;
}

bool InsertSalvagedRows(const SqliteSalvage &salvage, QSqlDatabase to, const QString &table,
                        const SqliteSalvage::TableShape &fileShape, const QStringList &columns, int *inserted,
                        QString *error) {
  *inserted = 0;
  QVector<int> places;  // of each column in the damaged file's records
  // A column the damaged file lacks gets place -1. It is never bound, so it takes its default in
  // the new file.
  for (const QString &c : columns) places << int(fileShape.columns.indexOf(c));
  const bool ownRowid = fileShape.keyColumn < 0;  // keep the rowid of tables without a key column
  // One statement for each count of stored values: a row stored before
  // columns were added leaves them to their defaults.
  QHash<int, QSqlQuery> statements;
  const SqliteSalvage::TableRows found = salvage.rows(table);
  // Each recovered row is keyed by its rowid in the damaged file.
  for (auto row = found.rows.cbegin(); row != found.rows.cend(); ++row) {
    const QVariantList &values = row.value();
    const int stored = int(values.size());
    // Statements are cached by how many values a record holds. For example, records of 10 and of
    // 12 values get two statements, and the first one leaves out the columns at places 10 and 11.
    auto it = statements.find(stored);
    if (it == statements.end()) {
      QStringList names;
      QStringList marks;
      if (ownRowid) {
        names << QStringLiteral("rowid");
        marks << QStringLiteral("?");
      }
      for (int i = 0; i < columns.size(); ++i)
        if (places[i] >= 0 && places[i] < stored) {
          names << columns[i];
          marks << QStringLiteral("?");
        }
      QSqlQuery q(to);
      // With insert or ignore, a row that clashes with one already inserted (same rowid or unique
      // value) is skipped instead of stopping the copy.
      if (!q.prepare(QStringLiteral("insert or ignore into ") + table + QLatin1Char('(') +
                     names.join(QLatin1Char(',')) + QStringLiteral(")values(") + marks.join(QLatin1Char(',')) +
                     QLatin1Char(')')))
        return fail(q, error);
      it = statements.insert(stored, q);
    }
    QSqlQuery &q = it.value();
    int bind = 0;
    // The binding order follows the column list built above: the rowid first when it is kept, then
    // the columns present in this record.
    if (ownRowid) q.bindValue(bind++, row.key());
    for (int i = 0; i < columns.size(); ++i)
      if (places[i] >= 0 && places[i] < stored) q.bindValue(bind++, values.at(places[i]));
    // numRowsAffected is 0 for an ignored row, so *inserted counts only the rows actually written.
    if (!q.exec()) return fail(q, error);
    *inserted += q.numRowsAffected() > 0 ? 1 : 0;
  }
  return true;
}

bool AccountSalvage(const SqliteSalvage &salvage, QSqlDatabase to, const QStringList &unreadableTables,
                    const QString &opName, SalvageSummary *summary, QString *error) {
  // The summary is built locally and copied to *summary only at the end, so a failed call leaves
  // *summary as it was.
  SalvageSummary s;
  s.done = true;
  s.unassignedPages = salvage.unassignedPages();

  // Receipt numbers: the new file's receipts, the damaged file's number
  // index, and the log for receipts known only by their key.
  QHash<qint64, QString> numbers;
  {
    QSqlQuery q(to);
    q.setForwardOnly(true);
    // Ordered by logid, so a later log entry for the same receipt key overwrites an earlier one in
    // numbers.
    if (!q.exec(QStringLiteral("select billid,billcode from xt_log where logflag=1 and billcode<>'' order by logid")))
      return fail(q, error);
    while (q.next()) numbers.insert(q.value(0).toLongLong(), q.value(1).toString());
  }
  const auto saleIndexes = salvage.indexesOf(kSale);
  for (auto it = saleIndexes.cbegin(); it != saleIndexes.cend(); ++it) {
    // Only indexes whose name contains billcode are used. Their two-value entries (number, then
    // rowid) override the log.
    if (!it.key().contains(QLatin1String("billcode"))) continue;
    for (const QVariantList &e : it.value().entries)
      if (e.size() == 2 && !e.first().toString().isEmpty()) numbers.insert(e.last().toLongLong(), e.first().toString());
  }
  QSet<qint64> receipts;
  {
    QSqlQuery q(to);
    q.setForwardOnly(true);
    // Receipts that reached the new file get the last word on their number, and they also form the
    // set of kept receipts.
    if (!q.exec(QStringLiteral("select saleid,billcode from ss_sale"))) return fail(q, error);
    while (q.next()) {
      receipts.insert(q.value(0).toLongLong());
      numbers.insert(q.value(0).toLongLong(), q.value(1).toString());
    }
  }

  // Lines the damaged file's index lists, by receipt.
  QHash<qint64, qint64> receiptOfLine;
  const auto lineIndexes = salvage.indexesOf(kLine);
  // Each two-value entry whose first value is an integer maps a line rowid to its receipt key. The
  // integer test skips entries keyed by text, such as those of the tablecode index.
  for (const SqliteSalvage::IndexEntries &index : lineIndexes)
    for (const QVariantList &e : index.entries)
      if (e.size() == 2 && e.first().typeId() == QMetaType::LongLong)
        receiptOfLine.insert(e.last().toLongLong(), e.first().toLongLong());

  // Both tallies run before orphan lines are deleted, so those lines are first counted as
  // recovered and then moved to lost below.
  if (!tally(salvage, to, kSale, unreadableTables.contains(kSale), &s.receipts, error) ||
      !tally(salvage, to, kLine, unreadableTables.contains(kLine), &s.lines, error))
    return false;

  // Lines whose receipt is lost stay out of the new file: the lists and
  // reports would show them without a receipt. The damaged copy keeps them.
  QSet<qint64> receiptsOfLeftOut;
  {
    QSqlQuery q(to);
    q.setForwardOnly(true);
    // Groups the lines whose receipt is absent by receipt key, giving each such receipt's name and
    // how many lines go with it.
    if (!q.exec(QStringLiteral("select saleid,count(*) from ss_saledetail where saleid not in "
                               "(select saleid from ss_sale) group by saleid order by saleid")))
      return fail(q, error);
    while (q.next()) {
      receiptsOfLeftOut.insert(q.value(0).toLongLong());
      s.receiptsOfLeftOutLines << receiptName(q.value(0).toLongLong(), numbers);
      s.leftOutLines += q.value(1).toInt();
    }
    // The delete reuses q after its rows were read, and it runs only when there is something to
    // remove.
    if (s.leftOutLines > 0 &&
        !q.exec(QStringLiteral("delete from ss_saledetail where saleid not in (select saleid from ss_sale)")))
      return fail(q, error);
  }

  // Lines left out count as lost with their receipt.
  s.lines.recovered -= s.leftOutLines;
  // For example, 500 lines arrived and 7 of them had no receipt: recovered becomes 493 and lost
  // grows by 7.
  s.lines.lost += s.leftOutLines;

  // Lost receipts: listed by an index, seen unreadable, or named by the
  // lines that were left out.
  bool saleIndexComplete = false;
  // Starts from every receipt the damaged file's indexes named, adds the unreadable ones, those
  // named by orphan lines and those named by the line index, and then removes the receipts that
  // arrived.
  QSet<qint64> lostReceipts = indexedRowids(saleIndexes, &saleIndexComplete);
  lostReceipts.unite(salvage.rows(kSale).unreadable);
  lostReceipts.unite(receiptsOfLeftOut);
  for (const qint64 saleid : std::as_const(receiptOfLine)) lostReceipts.insert(saleid);
  lostReceipts.subtract(receipts);
  // The lost count is raised to the size of this set when the set names more receipts than the
  // tally counted.
  s.receipts.lost = qMax(s.receipts.lost, int(lostReceipts.size()));
  QList<qint64> lostSorted = lostReceipts.values();
  // Sorted by key, so the message lists the lost receipts in a stable order.
  std::sort(lostSorted.begin(), lostSorted.end());
  for (const qint64 saleid : lostSorted) s.lostReceipts << receiptName(saleid, numbers);

  // Receipts kept with fewer lines: a line the index lists did not arrive.
  // Where the lines cannot be counted, a receipt left without any line is
  // named too.
  QSet<qint64> lines;
  if (!readKeys(to, QStringLiteral("select saledetailid from ss_saledetail"), &lines, error)) return false;
  QMap<qint64, int> missing;  // receipt -> lines lost, 0 = unknown
  for (auto it = receiptOfLine.cbegin(); it != receiptOfLine.cend(); ++it)
    if (!lines.contains(it.key()) && receipts.contains(it.value())) ++missing[it.value()];
  // When lines were lost beyond counting, every kept receipt with no line at all is named with 0,
  // meaning the number lost is unknown.
  if (!s.lines.lostKnown) {
    QSet<qint64> withLines;
    if (!readKeys(to, QStringLiteral("select distinct saleid from ss_saledetail"), &withLines, error)) return false;
    for (const qint64 saleid : std::as_const(receipts))
      if (!withLines.contains(saleid) && !missing.contains(saleid)) missing.insert(saleid, 0);
  }
  if (!missing.isEmpty()) {
    qint64 logid = 0;
    {
      QSqlQuery q(to);
      // New log ids continue from the highest existing one. coalesce gives 0 for an empty log, so
      // the first new id is then 1.
      if (!q.exec(QStringLiteral("select coalesce(max(logid),0) from xt_log")) || !q.next()) return fail(q, error);
      logid = q.value(0).toLongLong();
    }
    QSqlQuery w(to);
    if (!w.prepare(QStringLiteral("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)"
                                  "values(?,?,?,?,?,1,?)")))
      return fail(w, error);
    // One timestamp is shared by every entry written in this run.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
      const QString number = numbers.value(it.key());
      s.receiptsMissingLines << receiptName(it.key(), numbers);
      // The values are bound in the order of the column list: opname, opdate, opcontent, billcode,
      // billid and then logid, while logflag is fixed at 1.
      w.addBindValue(opName);
      w.addBindValue(now);
      // A positive count states how many lines were lost; 0 selects the wording for a receipt that
      // may be incomplete.
      w.addBindValue(it.value() > 0 ? QStringLiteral("【修复】单据明细不完整：修复数据库时丢失%1行明细").arg(it.value())
                                    : QStringLiteral("【修复】单据明细可能不完整：修复数据库时明细数据表有损坏"));
      // The bound number is empty when the receipt's number is unknown.
      w.addBindValue(number);
      w.addBindValue(it.key());
      w.addBindValue(++logid);
      if (!w.exec()) return fail(w, error);
    }
  }

  // Everything else: master rows (the aa_ tables) and the rest.
  QStringList tables;
  {
    QSqlQuery q(to);
    // Every table of the new file sorted by name, leaving out SQLite's own tables.
    if (!q.exec(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' "
                               "order by name")))
      return fail(q, error);
    while (q.next()) tables << q.value(0).toString();
  }
  for (const QString &table : std::as_const(tables)) {
    // Receipts and lines were tallied above. The remaining tables count as master rows when named
    // aa_ and as other rows otherwise.
    if (table == kSale || table == kLine) continue;
    SalvageFigures *f = table.startsWith(QLatin1String("aa_")) ? &s.masterRows : &s.otherRows;
    if (!tally(salvage, to, table, unreadableTables.contains(table), f, error)) return false;
  }
  *summary = s;
  return true;
}

QString SalvageSummaryText(const SalvageSummary &s) {
  // Empty when the page reader did not run, so the repair message gains nothing.
  if (!s.done) return QString();
  QString text = QStringLiteral("\n\n恢复情况：");
  text += figureText(QStringLiteral("收据"), QStringLiteral("张"), s.receipts);
  text += figureText(QStringLiteral("收据明细"), QStringLiteral("行"), s.lines);
  text += figureText(QStringLiteral("基础资料"), QStringLiteral("行"), s.masterRows);
  text += figureText(QStringLiteral("其他数据"), QStringLiteral("行"), s.otherRows);
  // Each list appears only when it is non-empty, and listed cuts long ones to 100 names.
  if (!s.lostReceipts.isEmpty()) text += QStringLiteral("\n丢失的收据：") + listed(s.lostReceipts);
  if (!s.receiptsMissingLines.isEmpty())
    text += QStringLiteral("\n明细不完整的收据（已保留，并记入单据日志）：") + listed(s.receiptsMissingLines);
  if (s.leftOutLines > 0)
    text += QStringLiteral("\n%1行明细所属的收据已丢失，未放入修复后的数据文件（收据：%2）")
                .arg(s.leftOutLines)
                .arg(listed(s.receiptsOfLeftOutLines));
  if (s.unassignedPages > 0)
    text += QStringLiteral("\n%1个数据页无法判断所属的数据表，其中的数据未恢复").arg(s.unassignedPages);
  return text;
}
