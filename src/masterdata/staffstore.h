#pragma once
// The staff table aa_staff: its rows are the program's operators. The rules
// here keep at least one administrator (type containing "管理员") in it.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

struct StaffRow {
  qint64 staffid = 0;
  QString tablecode;  // 编号
  QString name;       // 姓名, the login name
  QString namecode;   // 助记码
  QString type;       // roles, e.g. "管理员/主管"
  bool loginflag = false;
};

namespace StaffMsg {
// The operator is no administrator.
inline const QString NoRights = QStringLiteral(
    "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！");
// Deleting the last administrator.
inline const QString LastAdminDelete = QStringLiteral(
    "操作被阻止！\r\n原因：员工目录中至少要有一个类型为“管理员”的员工！\r\n"
    "建议：先新增或修改一个员工的类型为“管理员”！\r\n"
    "如果员工有多个类型可以填写为“管理员/主管/会计/收款人”等！");
// Changing the last one into a non-administrator.
inline const QString LastAdminDemote = QStringLiteral(
    "操作被阻止！\r\n原因：员工目录中至少要有一个类型为“管理员”的员工！\r\n"
    "建议：类型中选择“管理员”！\r\n"
    "如果该员工有多个类型可以填写为“管理员/主管/会计/收款人”等！");
}  // namespace StaffMsg

// The offered roles of the type box, first one the default of a new person.
QStringList StaffTypes();
bool IsAdministratorType(const QString &type);

// Every row ordered by code; false (and no rows) when the table can't be read.
bool LoadStaffList(QList<StaffRow> *rows);

// Administrators other than `staffid`. Throws DbError.
qint64 OtherAdministratorCount(qint64 staffid);

// The person is an administrator and no other one is left. Throws DbError.
bool IsLastAdministrator(qint64 staffid);

enum class StaffDelete { Deleted, LastAdministrator, Failed };
// Deletes one person unless that would leave no administrator.
StaffDelete DeleteStaff(qint64 staffid);

struct StaffSaveResult {
  enum Field { Code, Name, Type };
  QString message;       // "" on success
  Field focus = Code;    // the field at fault
  StaffRow row;          // the row as stored (new key and drawn code included)
  bool written = false;  // false for an unchanged row
  bool Ok() const { return message.isEmpty(); }
};

// Saves a new person (changeMode false) or changes old.staffid; only what
// differs from `old` is written. A new person with an empty code gets the
// next staff code of the numbering rules.
StaffSaveResult SaveStaff(bool changeMode, const StaffRow &old, const StaffRow &entered);

// What the login takes over from an operator's row.
struct StaffLogin {
  QString name;
  QString type;
  int idlemin = 0;
  bool printpreview = false;
  bool defaultprint = false;
};

// The functions below run on `db`, inside the caller's transaction where
// they write, and throw DbError when a statement fails.

// Names of the staff listed in the login box (loginflag yes), by name.
QStringList ReadLoginNames(const QSqlDatabase &db);
// Every staff name, or those whose type contains `type`, by name.
QStringList ReadStaffNames(const QSqlDatabase &db);
QStringList ReadStaffNamesOfType(const QSqlDatabase &db, const QString &type);
// The row with key `staffid`; nothing when there is none.
std::optional<StaffLogin> ReadStaffLogin(const QSqlDatabase &db, qint64 staffid);
// The first row by key named `name`; nothing when there is none.
std::optional<qint64> FirstStaffIdNamed(const QSqlDatabase &db, const QString &name);
// Whether a row is named `name`.
bool StaffNameExists(const QSqlDatabase &db, const QString &name);
// The first row by key named `name` whose stored password `pwd` opens
// (PasswordMatches); nothing when none does.
std::optional<qint64> StaffIdWithPassword(const QSqlDatabase &db, const QString &name, const QString &pwd);
// Stores the password hash ("" for none) in every row named `name`; the
// number of rows changed.
int StoreStaffPasswordHash(const QSqlDatabase &db, const QString &name, const QString &hash);
// Stores the operator's own settings in every row named `name`.
void StoreOwnSettings(const QSqlDatabase &db, const QString &name, int idlemin, bool printpreview, bool defaultprint);
