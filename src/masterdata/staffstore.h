#pragma once
// The staff table aa_staff: its rows are the program's operators. The rules
// here keep at least one administrator (type containing "管理员") in it.
#include <QList>
#include <QString>

struct StaffRow {
  qint64 staffid = 0;
  QString tablecode;  // 编号
  QString name;       // 姓名, the login name
  QString namecode;   // 助记码
  QString type;       // roles, e.g. "管理员/主管"
  bool loginflag = false;
};

namespace StaffMsg {
extern const QString NoRights;          // operator is no administrator
extern const QString LastAdminDelete;   // deleting the last administrator
extern const QString LastAdminDemote;   // changing the last one into a non-administrator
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
  QString message;         // "" on success
  Field focus = Code;      // the field at fault
  StaffRow row;            // the row as stored (new key and drawn code included)
  bool written = false;    // false for an unchanged row
  bool Ok() const { return message.isEmpty(); }
};

// Saves a new person (changeMode false) or changes old.staffid; only what
// differs from `old` is written. A new person with an empty code gets the
// next staff code of the numbering rules.
StaffSaveResult SaveStaff(bool changeMode, const StaffRow &old, const StaffRow &entered);
