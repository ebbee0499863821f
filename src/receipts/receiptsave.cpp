/*
 * Writes a checked Receipt into ss_sale and ss_saledetail inside one transaction and retries the
 * whole save when the database reports a conflict it can retry. StoreReceipt works out the header
 * amounts, then either inserts a new header under a locked and freshly checked number, or updates
 * only the changed header texts and deletes the old lines. In both cases the current lines are
 * inserted afterwards. Each statement is built from a column list and a value list grown side by
 * side, with matching "?" markers, so values are bound rather than spliced into the SQL.
 * Customers, charge types, remarks, rooms and units are offered as master rows while the receipt
 * is written.
 */
#include "receipts/receiptsave.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include "core/session.h"
#include "data/database.h"
#include "data/sqldialect.h"
#include "masterdata/newmasterrows.h"
#include "receipts/entryrules.h"
#include "receipts/receiptcalc.h"

namespace {

// Fourteen "?" markers and the digit values of an amount.
void appendDigits(QStringList *columns, QVariantList *values, double amount) {
  // Appends one column name and one value for each position from 0 to 13 in step, so both lists
  // grow by the same count.
  for (int p = 0; p < 14; ++p) {
    *columns << DigitColumnName(p);
    *values << AmtDigit(p, amount);
  }
}

// Builds n comma-joined markers, so n = 3 gives "?,?,?". Callers pass values.size(), which makes
// the markers match the bound values.
QString marks(int n) {
  QStringList m;
  for (int i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QLatin1Char(','));
}

// Texts go in as texts, empty ones as '' rather than NULL.
QVariant textValue(const QString &t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

// An empty or unparseable time is bound as a null QVariant and is stored as NULL, unlike the
// texts, which are stored as ''.
QVariant optionalTime(const QString &text) {
  const QString stored = StoredDateTimeText(text);
  return stored.isEmpty() ? QVariant() : QVariant(stored);
}

// The header fields in their stored order, with their values.
QList<QPair<QString, QString>> headerFields(const Receipt &r) {
  return {{QStringLiteral("companyname"), r.companyName},
          {QStringLiteral("linkman"), r.linkman},
          {QStringLiteral("phone"), r.phone},
          {QStringLiteral("adr"), r.adr},
          {QStringLiteral("idcard"), r.idcard},
          {QStringLiteral("zgname"), r.zgName},
          {QStringLiteral("kjname"), r.kjName},
          {QStringLiteral("skrname"), r.skrName},
          {QStringLiteral("skfsname"), r.skfsName},
          {QStringLiteral("remark"), r.remark}};
}

// Header amounts as they are stored, worked out once per attempt and shared by the header and line
// writers.
struct Amounts {
  double rooms = 0, other = 0, deposit = 0, discount = 0, total = 0, fact = 0;
  QString capitals;  // of fact
};

// A number that another receipt holds already (modify mode).
struct BillCodeTaken {
  QString code;
};

Amounts headerAmounts(const Receipt &r) {
  Amounts a;
  // A detail receipt totals its line charges. A no-detail receipt takes quantity × price of its
  // first line, and value(0) gives an empty line, and so 0, when there are no lines.
  if (r.billType == 0) {
    a.rooms = SumLineCharges(r.lines);
  } else {
    const ReceiptLine &l = r.lines.value(0);
    a.rooms = FormatAmt(NumberOr0(l.qty) * NumberOr0(l.price)).toDouble();
  }
  a.other = NumberOr0(r.otherAmt);
  a.deposit = NumberOr0(r.yjAmt);
  a.discount = NumberOr0(r.discAmt);
  // The receivable is taken as typed and is not worked out again here.
  a.total = NumberOr0(r.totalAmt);
  // Capitals, digit columns and the stored amount all come from the one
  // amount in cents.
  a.fact = ReceivedAmount(NumberOr0(r.factAmt));
  a.capitals = AmtToCN(a.fact);
  return a;
}

void insertHeader(const Receipt &r, qint64 saleId, const QString &billCode, const Amounts &a) {
  QStringList columns = {QStringLiteral("saleid"), QStringLiteral("billtype"), QStringLiteral("billdate"),
                         QStringLiteral("billcode"), QStringLiteral("opname")};
  QVariantList values = {saleId, r.billType, r.billDate.toString(QStringLiteral("yyyy-MM-dd")), billCode,
                         CurrentSession().operatorName};
  // Empty header fields are left out of the insert, except companyname, which is always written
  // ('' when empty). The master-row calls come before that skip.
  for (const auto &f : headerFields(r)) {
    if (f.first == QLatin1String("companyname"))
      AddCustomerIfUnknown(r.companyName, r.linkman, r.phone, r.adr, r.idcard);
    if (f.first == QLatin1String("skfsname") && !f.second.isEmpty()) AddChargeTypeIfUnknown(f.second);
    if (f.first == QLatin1String("remark") && !f.second.isEmpty()) AddRemarkIfUnknown(f.second);
    if (f.second.isEmpty() && f.first != QLatin1String("companyname")) continue;
    columns << f.first;
    values << textValue(f.second);
  }
  columns << QStringLiteral("otheramt") << QStringLiteral("yjamt") << QStringLiteral("discamt") << QStringLiteral("amt")
          << QStringLiteral("totalamt") << QStringLiteral("factamt") << QStringLiteral("cnamt");
  // This order must match the column order just above; the rooms amount goes into the amt column.
  values << a.other << a.deposit << a.discount << a.rooms << a.total << a.fact << a.capitals;
  appendDigits(&columns, &values, a.fact);
  RunSql(QStringLiteral("insert into ss_sale(") + columns.join(QLatin1Char(',')) + QStringLiteral(")values(") +
             marks(values.size()) + QStringLiteral(")"),
         values);
}

void updateHeader(const Receipt &r, const Amounts &a) {
  // The stored row is read first so that only changed texts are written. A missing row throws
  // DbError, which StoreReceipt handles like any other database error.
  QSqlQuery q = ExecSql(QStringLiteral("select * from ss_sale where saleid=?"), {r.saleId});
  if (!q.next()) throw DbError(QStringLiteral("单据已不存在"));
  const QSqlRecord stored = q.record();
  q.finish();

  QStringList assignments;
  QVariantList values;
  const QString date = r.billDate.toString(QStringLiteral("yyyy-MM-dd"));
  // The date is compared on its first ten characters, so a stored value with a time part is not
  // rewritten when the day is the same.
  if (stored.value(QStringLiteral("billdate")).toString().left(10) != date) {
    assignments << QStringLiteral("billdate=?");
    values << date;
  }
  QList<QPair<QString, QString>> fields = {{QStringLiteral("billcode"), r.billCode}};
  fields += headerFields(r);
  for (const auto &f : fields) {
    // Unchanged fields are skipped. A stored NULL reads as an empty string and so counts as equal
    // to an empty field.
    if (stored.value(f.first).toString() == f.second) continue;
    // Only a changed number is checked against other receipts. BillCodeTaken bypasses the retry
    // loop and returns a message naming the number.
    if (f.first == QLatin1String("billcode") &&
        QueryValue(QStringLiteral("select 1 from ss_sale where billcode=? and saleid<>? limit 1"), {f.second, r.saleId})
            .isValid())
      throw BillCodeTaken{f.second};
    if (f.first == QLatin1String("companyname"))
      AddCustomerIfUnknown(r.companyName, r.linkman, r.phone, r.adr, r.idcard);
    if (f.first == QLatin1String("skfsname") && !f.second.isEmpty()) AddChargeTypeIfUnknown(f.second);
    if (f.first == QLatin1String("remark") && !f.second.isEmpty()) AddRemarkIfUnknown(f.second);
    assignments << f.first + QStringLiteral("=?");
    values << textValue(f.second);
  }
  // Amounts, capitals and digit columns are always written, whether they changed or not.
  assignments << QStringLiteral("amt=?") << QStringLiteral("otheramt=?") << QStringLiteral("yjamt=?")
              << QStringLiteral("discamt=?") << QStringLiteral("totalamt=?") << QStringLiteral("factamt=?")
              << QStringLiteral("cnamt=?");
  values << a.rooms << a.other << a.deposit << a.discount << a.total << a.fact << a.capitals;
  for (int p = 0; p < 14; ++p) {
    assignments << DigitColumnName(p) + QStringLiteral("=?");
    values << AmtDigit(p, a.fact);
  }
  // The key is bound last, for the where clause.
  values << r.saleId;
  RunSql(QStringLiteral("update ss_sale set ") + assignments.join(QLatin1Char(',')) + QStringLiteral(" where saleid=?"),
         values);
  // The old lines are deleted inside the caller's transaction, and insertLines then writes the
  // current ones.
  RunSql(QStringLiteral("delete from ss_saledetail where saleid=?"), {r.saleId});
}

void insertLines(const Receipt &r, qint64 saleId, const Amounts &a) {
  QVector<ReceiptLine> lines;
  for (const ReceiptLine &l : r.lines)
    if (l.hasRoom()) lines << l;
  // A no-detail receipt keeps only its first line that has a room.
  if (r.billType != 0 && lines.size() > 1) lines.resize(1);
  // share runs only inside the loop, so n is never 0 when it divides; a deposit of 90 spread over
  // three detail lines stores 30 on each.
  const int n = lines.size();
  // A detail receipt spreads the header amounts over its lines; the single
  // line of a no-detail receipt carries them whole.
  auto share = [&](double v) { return r.billType == 0 ? FormatAmt(v / n).toDouble() : v; };
  // All line keys in one step; they follow each other as before.
  qint64 detailId = n > 0 ? NextKeys(QStringLiteral("ss_saledetail"), n) - 1 : 0;
  for (const ReceiptLine &l : lines) {
    // Incremented before use, so the lines take consecutive keys, starting at the value NextKeys
    // returned, in grid order.
    ++detailId;
    // A detail line stores its own charge. The no-detail line stores the computed rooms amount,
    // and its digit columns follow that value.
    const double amt = r.billType == 0 ? NumberOr0(l.amt) : a.rooms;
    QStringList columns = {"saleid", "saledetailid", "tablecode", "indate",  "outdate",
                           "qty",    "unit_name",    "price",     "amt",     "otheramt",
                           "yjamt",  "discamt",      "totalamt",  "factamt", "remark"};
    QVariantList values = {saleId,
                           detailId,
                           textValue(l.room),
                           optionalTime(l.inDate),
                           optionalTime(l.outDate),
                           NumberOr0(l.qty),
                           textValue(l.unit),
                           NumberOr0(l.price),
                           amt,
                           share(a.other),
                           share(a.deposit),
                           share(a.discount),
                           share(a.total),
                           share(a.fact),
                           textValue(l.remark)};
    appendDigits(&columns, &values, amt);
    RunSql(QStringLiteral("insert into ss_saledetail(") + columns.join(QLatin1Char(',')) + QStringLiteral(")values(") +
               marks(values.size()) + QStringLiteral(")"),
           values);
  }
  // Master rows are offered for every stored line, after all the line inserts.
  for (const ReceiptLine &l : lines) {
    AddRoomIfUnknown(l.room, NumberOr0(l.price), l.unit, r.billType != 0);
    if (!l.unit.isEmpty()) AddUnitIfUnknown(l.unit);
    if (!l.remark.isEmpty()) AddRemarkIfUnknown(l.remark);
  }
}

}  // namespace

bool StoreReceipt(Receipt &r, bool modify, QString *message) {
  // On a server a save that ran into another desk's (a deadlock, a
  // serialization failure, a new number stored meanwhile by a path that took
  // no numbering lock) is rolled back and made again; a data file has one
  // writer at a time and never retries.
  constexpr int kMostAttempts = 8;
  // Each attempt opens a new Transaction. A continue leaves the try block, so that attempt's
  // Transaction is destroyed before the next one starts.
  for (int attempt = 1;; ++attempt) {
    try {
      Transaction t;
      // The amounts, key and number are worked out from r again on every attempt; r changes only
      // after a commit, or when a new save fails.
      const Amounts a = headerAmounts(r);
      qint64 saleId = r.saleId;
      QString billCode = r.billCode;
      if (modify) {
        WriteLog(CurrentSession().operatorName, QStringLiteral("【修改】单据"), billCode, saleId, 1);
        updateHeader(r, a);
      } else {
        // Desks saving at once check and draw their numbers one after the other.
        LockNumberingRule(RuleReceipts);
        // A number stored meanwhile (or typed) gives way to the next free one.
        if (billCode.isEmpty() ||
            QueryValue(QStringLiteral("select 1 from ss_sale where billcode=? limit 1"), {billCode}).isValid())
          billCode = NextCode(RuleReceipts);
        // An empty number after the draw is handled below as a failed database save.
        if (billCode.isEmpty()) throw DbError(QStringLiteral("numbering rule unreadable"));
        saleId = NextKey(QStringLiteral("ss_sale"));
        WriteLog(CurrentSession().operatorName, QStringLiteral("【新增】单据"), billCode, saleId, 1);
        insertHeader(r, saleId, billCode, a);
      }
      insertLines(r, saleId, a);
      if (!t.Commit()) throw DbError(QStringLiteral("commit"));
      // The message is set only after the commit. It names the typed number and the stored one
      // when a new receipt had to change its number, and is empty otherwise.
      if (message)
        *message = !modify && !r.billCode.isEmpty() && billCode != r.billCode
                       ? QStringLiteral("单据编号%1已被使用，本单已保存为%2。").arg(r.billCode, billCode)
                       : QString();
      // r is written only here, so a retried attempt sees the caller's original key and number.
      r.saleId = saleId;
      r.billCode = billCode;
      r.roomsTotal = a.rooms;
      return true;
    } catch (const BillCodeTaken &taken) {
      if (message) *message = QStringLiteral("单据编号%1已被其它单据使用，请换一个编号！").arg(taken.code);
      return false;
    } catch (const DbError &e) {
      // At most kMostAttempts attempts are made in all. A unique violation is retried only for a
      // new receipt, whose number and key are drawn again next time.
      const bool again = IsRetryableState(e.sqlState) || (!modify && IsUniqueViolationState(e.sqlState));
      if (again && attempt < kMostAttempts) continue;
      // A failed new save leaves the receipt with saleId 0.
      if (!modify) r.saleId = 0;
      if (message) *message = modify ? QStringLiteral("保存失败！") : QStringLiteral("保存新增失败！");
      return false;
    } catch (const std::exception &) {
      if (!modify) r.saleId = 0;
      if (message) *message = modify ? QStringLiteral("保存失败！") : QStringLiteral("保存新增失败！");
      return false;
    }
  }
}
