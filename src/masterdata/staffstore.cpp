/*
 * Reads and writes aa_staff. The staff dialogs use LoadStaffList, SaveStaff and DeleteStaff on the
 * default connection. Both saving and deleting refuse to leave the table without a row whose type
 * contains kAdmin. The functions from readNames on run on a connection the caller passes, for the
 * login and own-settings screens.
 */
#include "masterdata/staffstore.h"

#include <QSqlQuery>

#include "data/billnumbering.h"
#include "data/database.h"
#include "data/passwordhash.h"
#include "data/readerror.h"
#include "data/sqldialect.h"

namespace {
// Roles are tested by substring, so a combined type such as "管理员/主管" counts as administrator.
const QString kAdmin = QStringLiteral("管理员");
const QString kSaveFailed = QStringLiteral("保存失败！");

// Codes compare like names: letters without regard to case.
bool CodeTaken(const QString &code, qint64 exceptId) {
  // New rows pass exceptId 0, and a changed row passes its own key so it does not collide with
  // itself.
  return QueryValue(QStringLiteral("select count(staffid) as iCnt from aa_staff where ") +
                        EqualsIgnoringCase(QStringLiteral("tablecode")) + QStringLiteral(" and staffid<>?"),
                    {code, exceptId})
             .toLongLong() > 0;
}

// The row is kept in the result, so the dialog still has what was entered.
StaffSaveResult Fail(StaffSaveResult r, const QString &message, StaffSaveResult::Field focus) {
  r.message = message;
  r.focus = focus;
  return r;
}
}  // namespace

QStringList StaffTypes() { return {kAdmin, QStringLiteral("主管"), QStringLiteral("会计"), QStringLiteral("收款人")}; }

bool IsAdministratorType(const QString &type) { return type.contains(kAdmin); }

bool LoadStaffList(QList<StaffRow> *rows) {
  rows->clear();
  QSqlQuery q = NewQuery();
  if (!OpenSelect(q, QStringLiteral("aa_staff"), QStringLiteral("*"), QStringLiteral("tablecode asc"), QString()))
    return ReadCompleted(q);
  while (q.next()) {
    StaffRow r;
    r.staffid = q.value(QStringLiteral("staffid")).toLongLong();
    r.tablecode = q.value(QStringLiteral("tablecode")).toString();
    r.name = q.value(QStringLiteral("name")).toString();
    r.namecode = q.value(QStringLiteral("namecode")).toString();
    r.type = q.value(QStringLiteral("type")).toString();
    r.loginflag = IsYes(q.value(QStringLiteral("loginflag")));
    rows->append(r);
  }
  // A read that stops part way clears the rows, so a caller never works on a partial list.
  if (ReadCompleted(q)) return true;
  rows->clear();
  return false;
}

// instr matches the same substring rule as IsAdministratorType.
qint64 OtherAdministratorCount(qint64 staffid) {
  return QueryValue(QStringLiteral("select count(staffid) as iCnt from aa_staff where instr(type,?)>0 and staffid<>?"),
                    {kAdmin, staffid})
      .toLongLong();
}

bool IsLastAdministrator(qint64 staffid) {
  // The stored type decides, not what a list happens to show.
  const QString type = QueryValue(QStringLiteral("select type from aa_staff where staffid=?"), {staffid}).toString();
  return IsAdministratorType(type) && OtherAdministratorCount(staffid) == 0;
}

StaffDelete DeleteStaff(qint64 staffid) {
  try {
    Transaction t;
    // The check and the delete run in the same transaction. A DbError from either gives Failed.
    if (IsLastAdministrator(staffid)) return StaffDelete::LastAdministrator;
    ExecSql(QStringLiteral("delete from aa_staff where staffid=?"), {staffid});
    return t.Commit() ? StaffDelete::Deleted : StaffDelete::Failed;
  } catch (const DbError &) {
    return StaffDelete::Failed;
  }
}

StaffSaveResult SaveStaff(bool changeMode, const StaffRow &old, const StaffRow &entered) {
  StaffSaveResult r;
  r.row = entered;
  // Only the code is trimmed for storage. The name must hold more than blanks, but it is stored as
  // typed.
  r.row.tablecode = entered.tablecode.trimmed();
  r.row.staffid = changeMode ? old.staffid : 0;
  const StaffRow &e = r.row;
  if (changeMode && e.tablecode.isEmpty()) return Fail(r, QStringLiteral("编号不能为空！"), StaffSaveResult::Code);
  if (e.name.trimmed().isEmpty()) return Fail(r, QStringLiteral("姓名不能为空！"), StaffSaveResult::Name);
  try {
    if (changeMode) {
      // The entered type decides: a change that leaves no other administrator is refused before
      // anything is written.
      if (!IsAdministratorType(e.type) && OtherAdministratorCount(e.staffid) == 0)
        return Fail(r, StaffMsg::LastAdminDemote, StaffSaveResult::Type);
      QStringList assignments;
      QVariantList binds;
      // Each changed column adds its placeholder and its value in the same order, and the key is
      // bound last for the where clause.
      auto add = [&](bool changed, const char *column, const QVariant &value) {
        if (!changed) return;
        assignments << QLatin1String(column) + QStringLiteral("=?");
        binds << value;
      };
      const bool codeChanged = e.tablecode != old.tablecode;
      add(codeChanged, "tablecode", e.tablecode);
      add(e.name != old.name, "name", e.name);
      add(e.namecode != old.namecode, "namecode", e.namecode);
      add(e.type != old.type, "type", e.type);
      add(e.loginflag != old.loginflag, "loginflag", YesNo(e.loginflag));
      // When nothing differs, the result is returned with written false but no message, so Ok() is
      // true.
      if (assignments.isEmpty()) return r;
      // The duplicate check runs only when the code itself changed.
      if (codeChanged && CodeTaken(e.tablecode, e.staffid))
        return Fail(r, QStringLiteral("编号重复！"), StaffSaveResult::Code);
      binds << e.staffid;
      if (!ExecUpdate(QStringLiteral("aa_staff"), assignments.join(QLatin1Char(',')), QStringLiteral("staffid=?"),
                      binds))
        return Fail(r, kSaveFailed, StaffSaveResult::Code);
    } else {
      // This check runs before the transaction opens, on the trimmed code. An empty code is only
      // drawn from the numbering rule afterwards.
      if (CodeTaken(e.tablecode, 0)) return Fail(r, QStringLiteral("编号重复！"), StaffSaveResult::Code);
      Transaction t;
      if (r.row.tablecode.isEmpty()) {
        r.row.tablecode = NextCode(RuleStaff);
        // No rule, no code: a person without a code could not be changed later.
        if (r.row.tablecode.isEmpty()) return Fail(r, kSaveFailed, StaffSaveResult::Code);
      }
      r.row.staffid = NextKey(QStringLiteral("aa_staff"));
      ExecSql(QStringLiteral("insert into aa_staff(tablecode,name,namecode,type,loginflag,staffid)values(?,?,?,?,?,?)"),
              {r.row.tablecode, e.name, e.namecode, e.type, YesNo(e.loginflag), r.row.staffid});
      // A failed commit resets the key, so the caller never keeps the key of a row that was not
      // stored.
      if (!t.Commit()) {
        r.row.staffid = 0;
        return Fail(r, kSaveFailed, StaffSaveResult::Code);
      }
    }
  } catch (const DbError &) {
    if (!changeMode) r.row.staffid = 0;
    return Fail(r, kSaveFailed, StaffSaveResult::Code);
  }
  r.written = true;
  return r;
}

namespace {
// Only the first column of each result row is read.
QStringList readNames(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {}) {
  QSqlQuery q = ExecSqlOn(db, sql, binds);
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}
}  // namespace

QStringList ReadLoginNames(const QSqlDatabase &db) {
  return readNames(db, QStringLiteral("select name from aa_staff where loginflag<>0 order by name asc"));
}

QStringList ReadStaffNames(const QSqlDatabase &db) {
  return readNames(db, QStringLiteral("select name from aa_staff order by name asc"));
}

QStringList ReadStaffNamesOfType(const QSqlDatabase &db, const QString &type) {
  // The %type% pattern makes this a contains match on the type.
  return readNames(
      db,
      QStringLiteral("select name from aa_staff where type") + LikeMatch(false) + QStringLiteral(" order by name asc"),
      {QStringLiteral("%") + type + QStringLiteral("%")});
}

std::optional<StaffLogin> ReadStaffLogin(const QSqlDatabase &db, qint64 staffid) {
  QSqlQuery q =
      ExecSqlOn(db, QStringLiteral("select name,type,idlemin,printpreview,defaultprint from aa_staff where staffid=?"),
                {staffid});
  if (!q.next()) return std::nullopt;
  StaffLogin s;
  s.name = q.value(0).toString();
  s.type = q.value(1).toString();
  s.idlemin = q.value(2).toInt();
  s.printpreview = IsYes(q.value(3));
  s.defaultprint = IsYes(q.value(4));
  return s;
}

std::optional<qint64> FirstStaffIdNamed(const QSqlDatabase &db, const QString &name) {
  // Several rows may share a name. The lowest key is taken.
  QSqlQuery q = ExecSqlOn(db, QStringLiteral("select staffid from aa_staff where name=? order by staffid asc"), {name});
  if (!q.next()) return std::nullopt;
  return q.value(0).toLongLong();
}

bool StaffNameExists(const QSqlDatabase &db, const QString &name) {
  QSqlQuery q = ExecSqlOn(db, QStringLiteral("select count(*) from aa_staff where name=?"), {name});
  return q.next() && q.value(0).toLongLong() > 0;
}

std::optional<qint64> StaffIdWithPassword(const QSqlDatabase &db, const QString &name, const QString &pwd) {
  QSqlQuery q =
      ExecSqlOn(db, QStringLiteral("select staffid,loginpwd from aa_staff where name=? order by staffid asc"), {name});
  // Rows sharing the name are tried in key order, and the first whose stored password matches
  // wins.
  while (q.next())
    if (PasswordMatches(q.value(1), pwd)) return q.value(0).toLongLong();
  return std::nullopt;
}

int StoreStaffPasswordHash(const QSqlDatabase &db, const QString &name, const QString &hash) {
  // Every row with the name gets the hash, and the returned count tells how many there were.
  return ExecSqlOn(db, QStringLiteral("update aa_staff set loginpwd=? where name=?"), {hash, name}).numRowsAffected();
}

void StoreOwnSettings(const QSqlDatabase &db, const QString &name, int idlemin, bool printpreview, bool defaultprint) {
  ExecSqlOn(db, QStringLiteral("update aa_staff set idlemin=?,printpreview=?,defaultprint=? where name=?"),
            {idlemin, YesNo(printpreview), YesNo(defaultprint), name});
}
