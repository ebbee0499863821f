#pragma once
// The queue table sm_sms as the sender sees it: the next queued row, and
// what becomes of a row after a send attempt. These run on whichever
// connection SmsDb() gives the calling thread.
#include <QSqlDatabase>
#include <QString>

// The SMS worker's own connection on its thread, ShareConn elsewhere.
QSqlDatabase SmsDb();
void SetThreadSmsDb(const QString &connectionName);  // empty: back to ShareConn

struct QueuedSms {
  qint64 smsid = -1;
  QString content;
  QString mobile;
};

// A row still to send: billstate 0, or 2 with fewer than 4 attempts.
inline constexpr const char *kQueuedCondition = "(billstate=0 or (billstate=2 and sendtimes<4))";

// The queued row with the lowest smsid; smsid -1 when there is none.
QueuedSms NextQueuedSms();

// After a successful send: the row is sent, the receipt's smsqty rises and
// the log line is written (one transaction; errors roll back silently).
void MarkSmsSent(qint64 smsid);
// After a failed send: one more attempt counted; the fourth gives up.
void CountFailedSmsAttempt(qint64 smsid);
// A queued row that can never be sent (no mobile or no content) is given up.
void GiveUpSms(qint64 smsid);

// Log text and flag of a sent message by its source (referbilltype 1-5).
QString SmsLogText(int referBillType);
int SmsLogFlag(int referBillType);
