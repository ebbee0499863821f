#include "admin/accountlog.h"

#include "data/database.h"

void LogAccountEvent(const QString &name, const QString &content) {
  try {
    Transaction t;
    const qint64 logid = NextKey(QStringLiteral("xt_log"));
    ExecSql(QStringLiteral("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)"
                           "values(?,?,?,'',-1,0,?)"),
            {name, NowText(), content, logid});
    t.Commit();
  } catch (const DbError &) {
  }
}
