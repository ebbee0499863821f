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
