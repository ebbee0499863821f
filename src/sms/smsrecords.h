#pragma once
// The record list of sm_sms (the operator's own messages) and the manual
// queuing done by the single and batch SMS dialogs.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

enum class SmsRange { Today, Month, All };

struct SmsRecord {
  qint64 smsid = 0;
  QString status;  // "发送队列中", "发送成功", "发送失败", "接收短信"
  QString createDate;
  QString opName;
  QString sendDate;
  QString linkman;
  QString mobile;
  QString billCode;
  QString content;
  QString sendError;  // cause of the last failed attempt
};

QString SmsStatusText(int billstate, int sendtimes);

// The operator's messages in the range, newest first; a non-empty keyword
// must occur in the bill code, content, mobile or contact. Empty on error.
QList<SmsRecord> LoadSmsRecords(const QString &opName, SmsRange range, const QString &keyword, const QDate &today);

bool DeleteSmsRecord(qint64 smsid);

// Single dialog: one row per line "mobile[,person]" with a valid mobile, in
// one transaction; source 3 with the receipt when one is attached, else 5.
// Returns the rows queued; 0 when no line had a valid mobile or the
// transaction was rolled back.
int QueueManualSms(const QStringList &lines, const QString &content, const QString &billCode, bool receiptAttached,
                   qint64 saleId);

// Batch dialog rows.
struct BatchSmsRow {
  int smsqty = 0;
  QString companyName;
  QString linkman;
  QString phone;
  QString adr;
  QString content;
  QString billCode;
  qint64 saleId = 0;
};
// A row for each receipt with a mobile number and a non-empty message.
QList<BatchSmsRow> BuildBatchSmsRows(const QList<qint64> &saleIds);
// All rows in one transaction, source 4; false after a rollback. The new
// rows' keys go to *smsIds.
bool QueueBatchSms(const QList<BatchSmsRow> &rows, QList<qint64> *smsIds = nullptr);

// Where the messages of a batch are: sent, given up, still to send (queued
// or under way), or deleted meanwhile.
struct BatchProgress {
  int total = 0;
  int sent = 0;
  int failed = 0;
  int remaining = 0;
  int removed = 0;
};
bool ReadBatchProgress(const QList<qint64> &smsIds, BatchProgress *progress);
// Gives up the batch's rows that are still queued, with the reason as their
// cause; a row under way at the gateway finishes. The number given up, -1
// on a database error.
int CancelQueuedSms(const QList<qint64> &smsIds, const QString &reason);
