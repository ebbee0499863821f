/*
 * Reads and writes the switch rows of xt_accountset and the numbering rules of xt_billconfig.
 * LoadSystemSettings starts from defaults, applies each known switch row and replaces
 * CurrentSettings() in one assignment. The other functions serve the settings screen through
 * ExecSqlOn, which the header says throws DbError. ReadHiddenSetting is the exception and returns
 * empty text on any failure. Hidden settings carry typeflag 1 and are added the first time they
 * are stored.
 */
#include "data/settingsstore.h"

#include <QSqlQuery>

#include "data/database.h"

namespace {
// The text is trimmed first. On failure *out keeps its value.
bool toInt(const QString &text, int *out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) *out = v;
  return ok;
}

// Only a readable, nonzero number is true. "2" is true; "0", empty and non-numeric text are false.
bool yes(const QString &text) {
  int v = 0;
  return toInt(text, &v) && v != 0;
}
}  // namespace

void LoadSystemSettings() {
  SystemSettings s;
  s.rowcnt = 5;
  s.amtpoint = -1;
  s.splitcnt = 0;
  QSqlQuery q;
  // Rows come highest id first, and each later row overwrites the earlier one. For a key stored
  // twice, the lowest accountsetid therefore wins, matching ReadHiddenSetting.
  if (OpenSelect(q, QStringLiteral("xt_accountset a"), QStringLiteral("cfgkey,cfgvalues"),
                 QStringLiteral("accountsetid desc"), QString())) {
    while (q.next()) {
      const QString key = q.value(0).toString();
      const QString value = q.value(1).toString();
      int n = 0;
      if (key == QLatin1String("rowcnt")) {
        // The stored value is increased by one: a stored 4 gives 5. Unreadable text also gives 5.
        s.rowcnt = toInt(value, &n) ? n + 1 : 5;
      } else if (key == QLatin1String("softname")) {
        s.softname = value;
      } else if (key == QLatin1String("editminus")) {
        s.editminus = yes(value);
      } else if (key == QLatin1String("receiptsample")) {
        s.receiptsample = yes(value);
      } else if (key == QLatin1String("amtpoint")) {
        s.amtpoint = toInt(value, &n) ? n : -1;
      } else if (key == QLatin1String("editbillcode")) {
        s.editbillcode = yes(value);
      } else if (key == QLatin1String("repeatprint")) {
        s.repeatprint = yes(value);
      } else if (key == QLatin1String("amtunit")) {
        s.amtunit = value.trimmed();
      } else if (key == QLatin1String("printfixed")) {
        s.printfixed = yes(value);
      } else if (key == QLatin1String("smstate")) {
        s.smstate = yes(value);
      } else if (key == QLatin1String("splitword")) {
        s.splitword = value.trimmed();
      } else if (key == QLatin1String("splitcnt")) {
        s.splitcnt = toInt(value, &n) ? n : 0;
      } else if (key == QLatin1String("selectphone")) {
        s.selectphone = yes(value);
      } else if (key == QLatin1String("calchours")) {
        s.calchours = yes(value);
      } else if (key == QLatin1String("curtimeto12")) {
        s.curtimeto12 = yes(value);
      }
    }
  }
  // Runs after the loop, so it sees both splitcnt and splitword whatever order their rows came in.
  s.splitcnt = NormaliseSplitCount(s.splitcnt, s.splitword);
  s.amountFormula = QStringLiteral("数量*单价");
  s.autoupdate = ReadConfigInt(QStringLiteral("Autoupdate"), 0);
  // The whole struct is replaced at once, so no reader sees half-loaded settings.
  CurrentSettings() = s;
}

// Only typeflag 0 rows are shown. Sorting by remark first groups the switches that share the
// yes/no remark.
QList<SwitchRow> ReadSwitchRows(const QSqlDatabase &db) {
  QSqlQuery q = ExecSqlOn(db, QStringLiteral("select accountsetid,name,cfgvalues,remark from xt_accountset "
                                             "where typeflag=0 order by remark asc,cfgkey asc"));
  QList<SwitchRow> rows;
  while (q.next()) {
    SwitchRow r;
    r.accountsetid = q.value(0).toInt();
    r.name = q.value(1).toString();
    r.value = q.value(2).toString();
    r.remark = q.value(3).toString();
    rows << r;
  }
  return rows;
}

// An accountsetid with no row updates nothing and raises no error.
void StoreSwitchValue(const QSqlDatabase &db, int accountsetid, const QString &value) {
  ExecSqlOn(db, QStringLiteral("update xt_accountset set cfgvalues=? where accountsetid=?"), {value, accountsetid});
}

// Writes "1" for NoDetail and "0" for any other layout into the row with id 4. DbError is caught
// and turned into false.
bool StoreEntryLayout(const QSqlDatabase &db, ReceiptLayout layout) {
  try {
    ExecSqlOn(db, QStringLiteral("update xt_accountset set cfgvalues=? where accountsetid=4"),
              {layout == ReceiptLayout::NoDetail ? QStringLiteral("1") : QStringLiteral("0")});
    return true;
  } catch (const DbError &) {
    return false;
  }
}

QList<BillRuleRow> ReadBillRules(const QSqlDatabase &db) {
  QSqlQuery q = ExecSqlOn(db, QStringLiteral("select billconfigid,billtype,billmark,codetype,separator,startno,example,"
                                             "dateseparator,notype from xt_billconfig order by billconfigid"));
  QList<BillRuleRow> rows;
  while (q.next()) {
    BillRuleRow r;
    r.billconfigid = q.value(0).toInt();
    r.billtype = q.value(1).toString();
    r.billmark = q.value(2).toString();
    r.codetype = q.value(3).toString();
    r.separator = q.value(4).toString();
    r.startno = q.value(5).toString();
    r.example = q.value(6).toString();
    r.dateseparator = IsYes(q.value(7));
    r.notype = IsYes(q.value(8));
    rows << r;
  }
  return rows;
}

// billtype and the table column are never written, so only the rule's format can change.
void StoreBillRule(const QSqlDatabase &db, const BillRuleRow &r) {
  ExecSqlOn(db,
            QStringLiteral("update xt_billconfig set billmark=?,codetype=?,separator=?,startno=?,example=?,"
                           "dateseparator=?,notype=? where billconfigid=?"),
            {r.billmark, r.codetype, r.separator, r.startno, r.example, YesNo(r.dateseparator), YesNo(r.notype),
             r.billconfigid});
}

QString ReadHiddenSetting(const QSqlDatabase &db, const QString &key) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=? order by accountsetid limit 1"));
  q.addBindValue(key);
  // A failed prepare also makes exec fail, so every failure ends in empty text.
  if (!q.exec() || !q.next()) return QString();
  return q.value(0).toString().trimmed();
}

bool HiddenSettingExists(const QSqlDatabase &db, const QString &key) {
  QSqlQuery q = ExecSqlOn(db, QStringLiteral("select count(*) from xt_accountset where cfgkey=?"), {key});
  return q.next() && q.value(0).toInt() > 0;
}

void StoreHiddenSetting(const QSqlDatabase &db, const QString &key, const QString &value, const QString &name,
                        const QString &remark) {
  // A null value is stored as an empty string. When no row has the key, nothing is affected and
  // the insert below runs.
  const QSqlQuery q =
      ExecSqlOn(db, QStringLiteral("update xt_accountset set cfgvalues=coalesce(?,'') where cfgkey=?"), {value, key});
  if (q.numRowsAffected() > 0) return;
  // The new id is the largest plus one, or 1 on an empty table. typeflag 1 keeps the key off the
  // screen's list.
  ExecSqlOn(db,
            QStringLiteral("insert into xt_accountset(accountsetid,cfgkey,cfgvalues,name,remark,typeflag) "
                           "select coalesce(max(accountsetid),0)+1,?,coalesce(?,''),?,?,1 from xt_accountset"),
            {key, value, name, remark});
}
