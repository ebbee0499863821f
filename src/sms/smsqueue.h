#pragma once
// The queue table sm_sms as the sender sees it: the next queued row, taking
// it, and what becomes of a row after a send attempt. These run on whichever
// connection SmsDb() gives the calling thread.
#include <QSqlDatabase>
#include <QString>

// The SMS worker's own connection on its thread, DbConnection() elsewhere.
QSqlDatabase SmsDb();
void SetThreadSmsDb(const QString &connectionName);  // empty: back to DbConnection()

struct QueuedSms {
  qint64 smsid = -1;
  QString content;
  QString mobile;
};

// A row still to send: billstate 0, or 2 with fewer than 4 attempts.
inline constexpr const char *kQueuedCondition = "(billstate=0 or (billstate=2 and sendtimes<4))";
// billstate of a row the worker has taken and whose send result the data
// file does not know yet. At most one row is in this state.
inline constexpr int kSmsTaken = 4;

// The queued row with the lowest smsid; smsid -1 when there is none (or the
// data file could not be read).
QueuedSms NextQueuedSms();

// How a write to the queue went. Busy: the data file refused (locked by
// another connection, or another error); nothing changed, try again.
enum class SmsWrite { Done, Gone, Busy };

// A queued row becomes taken; Gone when it is no longer queued.
SmsWrite TakeSms(qint64 smsid);

// On a server the workers of several desks share the queue. ClaimNextSms
// takes the queued row with the lowest smsid that no other worker is taking
// at this moment (FOR UPDATE SKIP LOCKED) and marks it taken, in one
// statement; so each row goes to exactly one worker. The claiming
// connection then holds a lease on the row (an advisory lock of its session)
// until EndSmsClaim or until the connection ends, and RequeueTakenSms of
// another desk leaves a leased row alone. smsid -1 when nothing is queued or
// the server could not be read.
QueuedSms ClaimNextSms();
void EndSmsClaim(qint64 smsid);
// A taken (or queued) row goes back to the queue without counting an attempt.
SmsWrite ReleaseSms(qint64 smsid);
// Every taken row goes back to the queue: run when a worker starts, for a
// row whose send result was lost with the previous program run. On a server
// only rows without a lease: those of a desk that is still sending stay.
SmsWrite RequeueTakenSms();

// After a successful send, in one transaction: the row is sent, the
// receipt's smsqty rises and the log line is written. A row that is sent
// already or gone changes nothing (Gone), so repeating the write is safe.
SmsWrite MarkSmsSent(qint64 smsid);
// After a failed send: one more attempt counted with its cause; the fourth
// gives up.
SmsWrite CountFailedSmsAttempt(qint64 smsid, const QString &cause = QString());
// A queued row that can never be sent (no mobile or no content) is given up.
SmsWrite GiveUpSms(qint64 smsid);

// Adds the column sm_sms.senderror (cause of the last failed attempt) to a
// data file made before it existed; true when it is there.
bool EnsureSmsErrorColumn(const QSqlDatabase &db);

// Log text and flag of a sent message by its source (referbilltype 1-5).
QString SmsLogText(int referBillType);
int SmsLogFlag(int referBillType);
