#include "sms/smsqueue.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/session.h"
#include "data/database.h"
#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "receipts/receiptstore.h"

namespace {
thread_local QString tConnection;

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &binds) {
  if (!q.prepare(sql)) return false;
  for (const QVariant &v : binds) q.addBindValue(v);
  return q.exec();
}

// One statement; Done when it changed a row, Gone when none matched.
SmsWrite change(const QString &sql, const QVariantList &binds) {
  QSqlQuery q(SmsDb());
  if (!exec(q, sql, binds)) return SmsWrite::Busy;
  return q.numRowsAffected() > 0 ? SmsWrite::Done : SmsWrite::Gone;
}

// The lease of a claimed row: an advisory lock of the claiming session,
// keyed by a number of the program's own and the row.
constexpr int kSmsLeaseKey = 17052401;
QVariant leaseRow(qint64 smsid) { return int(smsid % 2147483647); }

const QString kBackToQueue = QStringLiteral("billstate=case when sendtimes>0 then 2 else 0 end");
}  // namespace

bool EnsureSmsErrorColumn(const QSqlDatabase &db) {
  bool exists = false;
  if (!ColumnExists(db, QStringLiteral("sm_sms"), QStringLiteral("senderror"), &exists, nullptr)) return false;
  if (exists) return true;
  QSqlQuery q(db);
  return q.exec(QStringLiteral("alter table sm_sms add column senderror text"));
}

QSqlDatabase SmsDb() {
  if (tConnection.isEmpty()) return DbConnection();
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

SmsWrite TakeSms(qint64 smsid) {
  return change(QStringLiteral("update sm_sms set billstate=? where smsid=? and ") + QLatin1String(kQueuedCondition),
                {kSmsTaken, smsid});
}

SmsWrite ReleaseSms(qint64 smsid) {
  return change(QStringLiteral("update sm_sms set ") + kBackToQueue + QStringLiteral(" where smsid=? and billstate=?"),
                {smsid, kSmsTaken});
}

SmsWrite RequeueTakenSms() {
  QSqlQuery q(SmsDb());
  // On a server a row stays taken while its lease is held: the lock can be
  // had only when the desk that took the row is gone.
  const QString leaseFree = EngineOf(SmsDb()) == SqlEngine::Postgres
                                ? QStringLiteral(
                                      " and pg_try_advisory_xact_lock(%1,cast(mod(smsid,2147483647) as "
                                      "integer))")
                                      .arg(kSmsLeaseKey)
                                : QString();
  if (!exec(q, QStringLiteral("update sm_sms set ") + kBackToQueue + QStringLiteral(" where billstate=?") + leaseFree,
            {kSmsTaken}))
    return SmsWrite::Busy;
  return SmsWrite::Done;
}

QueuedSms ClaimNextSms() {
  QueuedSms m;
  QSqlDatabase db = SmsDb();
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("begin"))) return m;
  // The lease is taken in the claiming transaction: there is no moment in
  // which the row is taken and free to be put back.
  const bool claimed =
      exec(q,
           QStringLiteral("update sm_sms set billstate=? where smsid=(select smsid from sm_sms where ") +
               QLatin1String(kQueuedCondition) +
               QStringLiteral(" order by smsid limit 1 for update skip locked) returning content,mobile,smsid"),
           {kSmsTaken}) &&
      q.next();
  if (claimed) {
    m.content = q.value(0).toString();
    m.mobile = q.value(1).toString();
    m.smsid = q.value(2).toLongLong();
  }
  q.finish();
  QSqlQuery lease(db);
  if (claimed && !exec(lease, QStringLiteral("select pg_advisory_lock(?,?)"), {kSmsLeaseKey, leaseRow(m.smsid)}))
    m = QueuedSms();
  lease.finish();
  QSqlQuery end(db);
  if (!end.exec(m.smsid >= 0 ? QStringLiteral("commit") : QStringLiteral("rollback")) && m.smsid >= 0) {
    EndSmsClaim(m.smsid);
    m = QueuedSms();
  }
  return m;
}

void EndSmsClaim(qint64 smsid) {
  QSqlQuery q(SmsDb());
  exec(q, QStringLiteral("select pg_advisory_unlock(?,?)"), {kSmsLeaseKey, leaseRow(smsid)});
}

QString SmsLogText(int referBillType) {
  switch (referBillType) {
    case 1:
      return QStringLiteral("【单据保存】后自动发送短信通知");
    case 2:
      return QStringLiteral("【单据打印】后自动发送短信通知");
    case 3:
      return QStringLiteral("【单条业务】手工发送短信通知");
    case 4:
      return QStringLiteral("【批量业务】手工发送短信通知");
    case 5:
      return QStringLiteral("【其它】手工发送短信通知");
    default:
      return QString();
  }
}

int SmsLogFlag(int referBillType) { return referBillType == 5 ? 2 : 1; }

SmsWrite MarkSmsSent(qint64 smsid) {
  QSqlDatabase db = SmsDb();
  if (!db.transaction()) return SmsWrite::Busy;
  auto busy = [&db] {
    db.rollback();
    return SmsWrite::Busy;
  };
  QSqlQuery up(db);
  if (!exec(up,
            QStringLiteral("update sm_sms set senddate=?,billstate=1,sendtimes=sendtimes+1,senderror=null "
                           "where smsid=? and billstate<>1"),
            {NowText(), smsid}))
    return busy();
  if (up.numRowsAffected() <= 0) {
    db.rollback();
    return SmsWrite::Gone;
  }
  QSqlQuery q(db);
  if (!exec(q, QStringLiteral("select referbilltype,referbillid,billcode,opname from sm_sms where smsid=?"), {smsid}) ||
      !q.next())
    return busy();
  const int type = q.value(0).toInt();
  const qint64 billId = q.value(1).toLongLong();
  const QString billCode = q.value(2).toString();
  // The log names the operator who queued the message.
  const QString opName = q.value(3).toString();
  q.finish();
  if (type >= 1 && type <= 5) {
    // The receipt count and the log line must not undo the sent state: a
    // failure there is rolled back on its own and the row stays sent.
    QSqlQuery sp(db);
    if (!sp.exec(QStringLiteral("savepoint sms_extras"))) return busy();
    bool ok = type == 5 || CountReceiptSmsSent(db, billId);
    try {
      if (ok) AppendLogOn(db, opName, SmsLogText(type), billCode, billId, SmsLogFlag(type));
    } catch (const DbError &) {
      ok = false;
    }
    if (!ok) sp.exec(QStringLiteral("rollback to sms_extras"));
    sp.exec(QStringLiteral("release sms_extras"));
  }
  if (!db.commit()) return busy();
  return SmsWrite::Done;
}

SmsWrite CountFailedSmsAttempt(qint64 smsid, const QString &cause) {
  return change(QStringLiteral("update sm_sms set billstate=2,sendtimes=case when sendtimes>=3 then 4 "
                               "else sendtimes+1 end,senderror=? where smsid=? and billstate<>1"),
                {cause, smsid});
}

SmsWrite GiveUpSms(qint64 smsid) {
  return change(QStringLiteral("update sm_sms set billstate=2,sendtimes=4 where smsid=?"), {smsid});
}
