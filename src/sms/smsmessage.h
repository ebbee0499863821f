#pragma once
// Message texts from a receipt and the queuing of messages into sm_sms.
#include <QString>

// The mainland mobile number a text begins with: 11 digits, the first 1 and
// the second 3-9. Spaces and dashes inside the number and a +86, 0086 or 86
// in front are dropped; anything after the 11 digits is ignored. Else empty.
QString ExtractMobile(const QString &text);
// "mobile,linkman" of a receipt, or the mobile alone (possibly empty).
QString ReceiptRecipient(qint64 saleId);
// 0-4 formats 1-5, 5 the detail-line format, anything else empty.
QString TemplateByIndex(int index);
// The template with the receipt's placeholders replaced.
QString FillSmsTemplate(qint64 saleId, const QString &templ);

// Splits a recipient line "mobile[,person]" at its first comma; the mobile
// goes through ExtractMobile.
void SplitRecipient(const QString &line, QString *mobile, QString *person);

// Where a queued message comes from (sm_sms.referbilltype).
enum class SmsOrigin { ReceiptSaved = 1, ReceiptPrinted = 2, OneReceipt = 3, Batch = 4, Other = 5 };

// One queued row of sm_sms inside the caller's transaction on DbConnection();
// an Other message refers to its own smsid. Throws DbError.
qint64 InsertSmsRow(const QString &content, const QString &mobile, const QString &person, const QString &billCode,
                    SmsOrigin origin, qint64 referBillId);

// Queues the customer's message for a stored receipt, when SmsReadyToQueue();
// the origin follows the send moment. Reports nothing.
void QueueReceiptSms(qint64 saleId, const QString &billCode);
