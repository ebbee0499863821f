#include "sms/smsqueue.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/session.h"
#include "data/sharedm.h"

namespace {
thread_local QString tConnection;

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds) {
  if (!q.prepare(sql)) return false;
  for (const QVariant &v : binds) q.addBindValue(v);
  return q.exec();
}

bool exec(const QString &sql, const QVariantList &binds) {
  QSqlQuery q(SmsDb());
  return exec(q, sql, binds);
}

// NextKey on the given connection, inside its open transaction.
qint64 nextKeyOn(const QSqlDatabase &db, const QString &table) {
  QSqlQuery q(db);
  if (!exec(q, QStringLiteral("select maxkey from xt_tablekey where tablename=?"), {table})) return 0;
  if (!q.next()) {
    QSqlQuery ins(db);
    return exec(ins, QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,1)"), {table}) ? 1 : 0;
  }
  const qint64 key = q.value(0).toLongLong() + 1;
  q.finish();
  QSqlQuery up(db);
  return exec(up, QStringLiteral("update xt_tablekey set maxkey=maxkey+1 where tablename=?"), {table}) ? key : 0;
}
}  // namespace

QSqlDatabase SmsDb() {
  if (tConnection.isEmpty()) return ShareConn();
  return QSqlDatabase::database(tConnection, false);
}

void SetThreadSmsDb(const QString &connectionName) { tConnection = connectionName; }

QueuedSms NextQueuedSms() {
  QueuedSms m;
  QSqlQuery q(SmsDb());
  if (!q.exec(QStringLiteral("select content,mobile,smsid from sm_sms where ") + QLatin1String(kQueuedCondition) +
              QStringLiteral(" order by smsid asc limit 1")) ||
      !q.next())
    return m;
  m.content = q.value(0).toString();
  m.mobile = q.value(1).toString();
  m.smsid = q.value(2).toLongLong();
  return m;
}

QString SmsLogText(int referBillType) {
  switch (referBillType) {
    case 1: return QStringLiteral("【单据保存】后自动发送短信通知");
    case 2: return QStringLiteral("【单据打印】后自动发送短信通知");
    case 3: return QStringLiteral("【单条业务】手工发送短信通知");
    case 4: return QStringLiteral("【批量业务】手工发送短信通知");
    case 5: return QStringLiteral("【其它】手工发送短信通知");
    default: return QString();
  }
}

int SmsLogFlag(int referBillType) { return referBillType == 5 ? 2 : 1; }

void MarkSmsSent(qint64 smsid) {
  QSqlDatabase db = SmsDb();
  exec(QStringLiteral("update sm_sms set senddate=?,billstate=1,sendtimes=sendtimes+1 where smsid=?"),
       {NowText(), smsid});
  QSqlQuery q(db);
  if (!exec(q, QStringLiteral("select referbilltype,referbillid,billcode,opname from sm_sms where smsid=?"), {smsid}) ||
      !q.next())
    return;
  const int type = q.value(0).toInt();
  const qint64 billId = q.value(1).toLongLong();
  const QString billCode = q.value(2).toString();
  // The log names the operator who queued the message.
  const QString opName = q.value(3).toString();
  q.finish();
  if (type < 1 || type > 5) return;
  if (!db.transaction()) return;
  bool ok = true;
  if (type < 5) ok = exec(QStringLiteral("update ss_sale set smsqty=smsqty+1 where saleid=?"), {billId});
  if (ok) {
    const qint64 logId = nextKeyOn(db, QStringLiteral("xt_log"));
    ok = logId > 0 &&
         exec(QStringLiteral("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)"
                             "values(?,?,?,?,?,?,?)"),
              {opName, NowText(), SmsLogText(type), billCode, billId, SmsLogFlag(type), logId});
  }
  if (!ok || !db.commit()) db.rollback();
}

void CountFailedSmsAttempt(qint64 smsid) {
  QSqlQuery q(SmsDb());
  int n = 0;
  if (exec(q, QStringLiteral("select sendtimes from sm_sms where smsid=?"), {smsid}) && q.next())
    n = q.value(0).toInt();
  q.finish();
  if (n > 3)
    exec(QStringLiteral("update sm_sms set billstate=2,sendtimes=4 where smsid=?"), {smsid});
  else
    exec(QStringLiteral("update sm_sms set billstate=2,sendtimes=sendtimes+1 where smsid=?"), {smsid});
}

void GiveUpSms(qint64 smsid) {
  exec(QStringLiteral("update sm_sms set billstate=2,sendtimes=4 where smsid=?"), {smsid});
}
