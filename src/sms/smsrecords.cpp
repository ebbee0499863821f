/*
 * Lists, deletes and queues sm_sms rows for the message screens, and follows the progress of a
 * batch. LoadSmsRecords reads one operator's rows, filtered by keyword and by day or month.
 * QueueManualSms and QueueBatchSms insert rows through InsertSmsRow and commit once at the end.
 * BuildBatchSmsRows prepares the batch texts first; ReadBatchProgress then polls the returned ids,
 * and CancelQueuedSms gives up those still queued.
 */
#include "sms/smsrecords.h"

#include <QSqlQuery>

#include "data/database.h"
#include "data/progresshook.h"
#include "data/sqldialect.h"
#include "masterdata/masterlist.h"
#include "sms/smsmessage.h"
#include "sms/smsqueue.h"
#include "sms/smssettings.h"

QString SmsStatusText(int billstate, int sendtimes) {
  // Mirrors kQueuedCondition: billstate 2 with sendtimes 3 still counts as queued, while 2 with 4
  // has failed for good. Unknown states give empty text.
  if (billstate == 0 || (billstate == 2 && sendtimes < 4)) return QStringLiteral("发送队列中");
  if (billstate == 1) return QStringLiteral("发送成功");
  if (billstate == 2) return QStringLiteral("发送失败");
  if (billstate == 3) return QStringLiteral("接收短信");
  if (billstate == kSmsTaken) return QStringLiteral("发送中");
  return QString();
}

QList<SmsRecord> LoadSmsRecords(const QString &opName, SmsRange range, const QString &keyword, const QDate &today) {
  QString condition = QStringLiteral(" and a.opname=?");
  QVariantList binds{opName};
  if (!keyword.isEmpty()) {
    // % and _ in the keyword are matched as themselves.
    const QString match = LikeMatch();
    condition += QStringLiteral(" and (a.billcode") + match + QStringLiteral(" or a.content") + match +
                 QStringLiteral(" or a.mobile") + match + QStringLiteral(" or a.linkman") + match + QLatin1Char(')');
    // The same escaped pattern is bound four times, once for each searched column.
    const QString like = QLatin1Char('%') + LikeEscaped(keyword) + QLatin1Char('%');
    binds << like << like << like << like;
  }
  if (range == SmsRange::Today) {
    // Compares text prefixes and so assumes createdate begins "yyyy-MM-dd": its first 10
    // characters give the day and its first 7 the month.
    condition += QStringLiteral(" and substr(a.createdate,1,10)=?");
    binds << today.toString(QStringLiteral("yyyy-MM-dd"));
  } else if (range == SmsRange::Month) {
    condition += QStringLiteral(" and substr(a.createdate,1,7)=?");
    binds << today.toString(QStringLiteral("yyyy-MM"));
  }
  QList<SmsRecord> list;
  QSqlQuery q;
  // A failed select returns an empty list, which looks the same as having no rows.
  if (!OpenSelect(q, QStringLiteral("sm_sms a"),
                  QStringLiteral("a.smsid,a.billstate,a.sendtimes,a.createdate,a.opname,a.senddate,a.linkman,"
                                 "a.mobile,a.billcode,a.content,a.senderror"),
                  QStringLiteral("a.smsid desc"), condition, binds))
    return list;
  while (q.next()) {
    SmsRecord r;
    r.smsid = q.value(0).toLongLong();
    r.status = SmsStatusText(q.value(1).toInt(), q.value(2).toInt());
    r.createDate = q.value(3).toString();
    r.opName = q.value(4).toString();
    r.sendDate = q.value(5).toString();
    r.linkman = q.value(6).toString();
    r.mobile = q.value(7).toString();
    r.billCode = q.value(8).toString();
    r.content = q.value(9).toString();
    r.sendError = q.value(10).toString();
    list << r;
  }
  return list;
}

bool DeleteSmsRecord(qint64 smsid) { return ExecDelete(QStringLiteral("sm_sms"), QStringLiteral("smsid=?"), {smsid}); }

int QueueManualSms(const QStringList &lines, const QString &content, const QString &billCode, bool receiptAttached,
                   qint64 saleId) {
  try {
    Transaction t;
    int queued = 0;
    for (const QString &line : lines) {
      // Blank lines and lines without a valid mobile are skipped, not reported.
      if (line.trimmed().isEmpty()) continue;
      QString mobile, person;
      SplitRecipient(line, &mobile, &person);
      if (mobile.isEmpty()) continue;
      // Without a receipt the origin is Other, and InsertSmsRow replaces the 0 with the row's own
      // smsid.
      InsertSmsRow(content, mobile, person, billCode, receiptAttached ? SmsOrigin::OneReceipt : SmsOrigin::Other,
                   receiptAttached ? saleId : 0);
      ++queued;
    }
    // Returning here skips Commit, so nothing is written when no line qualified.
    if (queued == 0) return 0;
    return t.Commit() ? queued : 0;
  } catch (const DbError &) {
    return 0;
  }
}

// The template is read once for the whole batch. Receipts that are missing, have no mobile or
// produce empty content are dropped, so there can be fewer rows than ids. Each receipt advances
// the progress hook once.
QList<BatchSmsRow> BuildBatchSmsRows(const QList<qint64> &saleIds) {
  QList<BatchSmsRow> rows;
  const QString templ = TemplateByIndex(CurrentSmsSettings().defaultTemplet);
  for (const qint64 id : saleIds) {
    ProgressStep();
    QSqlQuery q;
    if (!OpenSelect(q, QStringLiteral("ss_sale a"),
                    QStringLiteral("smsqty,adr,companyname,linkman,phone,billcode,saleid"),
                    QStringLiteral("saleid desc"), QStringLiteral(" and saleid=?"), {id}) ||
        !q.next())
      continue;
    // The raw phone is kept in the row; QueueBatchSms extracts the mobile again when it inserts.
    if (ExtractMobile(q.value(4).toString()).isEmpty()) continue;
    const QString content = FillSmsTemplate(id, templ) + CurrentSmsSettings().signature;
    if (content.isEmpty()) continue;
    BatchSmsRow r;
    r.smsqty = q.value(0).toInt();
    r.adr = q.value(1).toString();
    r.companyName = q.value(2).toString();
    r.linkman = q.value(3).toString();
    r.phone = q.value(4).toString();
    r.billCode = q.value(5).toString();
    r.saleId = q.value(6).toLongLong();
    r.content = content;
    rows << r;
  }
  return rows;
}

bool QueueBatchSms(const QList<BatchSmsRow> &rows, QList<qint64> *smsIds) {
  try {
    Transaction t;
    QList<qint64> ids;
    for (const BatchSmsRow &r : rows) {
      ids << InsertSmsRow(r.content, ExtractMobile(r.phone), r.linkman, r.billCode, SmsOrigin::Batch, r.saleId);
      ProgressStep();
    }
    if (!t.Commit()) return false;
    // The ids are handed out only after a successful commit. On failure the caller's list is left
    // as it was.
    if (smsIds) *smsIds = ids;
    return true;
  } catch (const DbError &) {
    return false;
  }
}

// Counts the rows one by one, so sent + failed + remaining + removed = total. Example: 5 ids with
// 2 sent, 1 failed, 1 deleted and 1 still taken give found 4, remaining 1 and removed 1. On a
// query failure it returns false with the counts only partly filled.
bool ReadBatchProgress(const QList<qint64> &smsIds, BatchProgress *progress) {
  *progress = BatchProgress();
  progress->total = smsIds.size();
  if (smsIds.isEmpty()) return true;
  QSqlQuery q(DbConnection());
  if (!q.prepare(QStringLiteral("select billstate,sendtimes from sm_sms where smsid=?"))) return false;
  int found = 0;
  for (const qint64 id : smsIds) {
    q.addBindValue(id);
    if (!q.exec()) return false;
    if (!q.next()) continue;
    ++found;
    const int state = q.value(0).toInt(), times = q.value(1).toInt();
    // Taken rows (billstate 4) and rows still queued both count as remaining.
    if (state == 1)
      ++progress->sent;
    else if (state == 2 && times >= 4)
      ++progress->failed;
    else
      ++progress->remaining;
  }
  progress->removed = progress->total - found;
  return true;
}

// Gives up each still-queued row with sendtimes 4 and the reason as its error. Returns how many
// changed, or -1 when the transaction fails.
int CancelQueuedSms(const QList<qint64> &smsIds, const QString &reason) {
  try {
    Transaction t;
    int cancelled = 0;
    // A taken row is under way at the gateway and is left to finish.
    for (const qint64 id : smsIds)
      cancelled += ExecSql(QStringLiteral("update sm_sms set billstate=2,sendtimes=4,senderror=? where smsid=? and ") +
                               QLatin1String(kQueuedCondition),
                           {reason, id})
                       .numRowsAffected();
    return t.Commit() ? cancelled : -1;
  } catch (const DbError &) {
    return -1;
  }
}
