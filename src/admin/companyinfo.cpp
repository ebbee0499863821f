/*
 * Reads, validates and writes the company row kept in xt_userinfo. LoadCompanyInfo and
 * SaveCompanyInfo both work on the row with the highest userinfoid, so lower rows are neither read
 * nor changed by them. CompanyPromptNeeded joins the session's administrator check with a load and
 * the same placeholder test that CompanyNameProblem applies to typed names.
 */
#include "admin/companyinfo.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/session.h"
#include "data/database.h"

namespace {
// The column order here must match the q.value indexes in LoadCompanyInfo and the bind order in
// SaveCompanyInfo.
const QString kFields = QStringLiteral("username,linkman,phone,fax,zip,adr,remark");
}

bool LoadCompanyInfo(CompanyInfo *info) {
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("xt_userinfo"), kFields, QStringLiteral("userinfoid desc"), QString()))
    return false;
  if (!q.next()) return false;
  info->name = q.value(0).toString();
  info->linkman = q.value(1).toString();
  info->phone = q.value(2).toString();
  info->fax = q.value(3).toString();
  info->zip = q.value(4).toString();
  info->address = q.value(5).toString();
  info->remark = q.value(6).toString();
  return true;
}

QString CompanyNameProblem(const QString &name) {
  if (name.isEmpty()) return QStringLiteral("公司名称不能为空，请重新输入！");
  if (name.contains(QString::fromUtf8(kPlaceholderCompanyWord)))
    return QStringLiteral("请正确填写您的公司或个人信息！");
  return QString();
}

bool SaveCompanyInfo(const CompanyInfo &info) {
  const QVariantList values = {info.name, info.linkman, info.phone, info.fax, info.zip, info.address, info.remark};
  try {
    Transaction t;
    // max() returns one null value on an empty table, which chooses the insert branch.
    const QVariant current = QueryValue(QStringLiteral("select max(userinfoid) from xt_userinfo"));
    if (current.isNull()) {
      ExecSql(QStringLiteral("insert into xt_userinfo(") + kFields + QStringLiteral(")values(?,?,?,?,?,?,?)"), values);
    } else {
      QVariantList binds = values;
      // The key goes last, because it fills the where placeholder after the seven field values.
      binds << current;
      ExecSql(QStringLiteral("update xt_userinfo set username=?,linkman=?,phone=?,fax=?,zip=?,adr=?,remark=?"
                             " where userinfoid=?"),
              binds);
    }
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

bool CompanyPromptNeeded() {
  if (!IsAdministrator()) return false;
  CompanyInfo info;
  // An empty or unreadable table asks nothing rather than prompting.
  if (!LoadCompanyInfo(&info)) return false;
  return info.name.contains(QString::fromUtf8(kPlaceholderCompanyWord));
}
