/*
 * Builds customer message texts from a stored receipt and writes them into the sm_sms queue.
 * ExtractMobile normalises typed phone text, and ReceiptRecipient and SplitRecipient turn a
 * receipt or a typed line into a mobile and a person. FillSmsTemplate fills a template from the
 * ss_sale row, the company name and the ss_saledetail rows, which are expanded with template 5.
 * QueueReceiptSms chains these steps and inserts one row through InsertSmsRow inside its own
 * transaction. Database errors are swallowed here: the text stays partly filled, or nothing is
 * queued.
 */
#include "sms/smsmessage.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "core/session.h"
#include "data/database.h"
#include "sms/smssettings.h"

namespace {
// Numbers in their shortest written form, everything else as stored.
QString cellText(const QVariant &v) {
  if (v.isNull()) return QString();
  // Doubles use their shortest form, so a stored 120.0 prints as "120" and 0.1 as "0.1".
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
  return v.toString();
}

QString dateText(const QVariant &v, const QString &format) {
  const QString text = v.toString().trimmed();
  if (text.isEmpty()) return QString();
  // Three forms are tried in turn: with seconds, with minutes, then date only (taken as midnight).
  // Text that matches none of them is returned unchanged.
  QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm"));
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
  return dt.isValid() ? dt.toString(format) : text;
}

struct Placeholder {
  const char *name;
  const char *column;
};

// Each name found in a template is replaced by the ss_sale column of that name. A name whose
// column is missing or null becomes empty text.
const Placeholder kReceiptPlaceholders[] = {
    {"<客户名称>", "companyname"}, {"<联系人>", "linkman"},    {"<联系电话>", "phone"},    {"<地址>", "adr"},
    {"<证件号码>", "idcard"},      {"<主管>", "zgname"},       {"<会计>", "kjname"},       {"<收款人>", "skrname"},
    {"<收款方式>", "skfsname"},    {"<房费>", "amt"},          {"<其它费用>", "otheramt"}, {"<押金>", "yjamt"},
    {"<优惠金额>", "discamt"},     {"<应收金额>", "totalamt"}, {"<实收金额>", "factamt"},  {"<大写金额>", "cnamt"},
    {"<备注>", "remark"},          {"<开单日期>", "billdate"}, {"<单据编号>", "billcode"},
};

// Fills one ss_saledetail row into the detail format. Times are shown to the minute and dates as
// the day only.
QString detailLine(const QSqlQuery &d, QString line) {
  const QString dm = QStringLiteral("yyyy-MM-dd hh:mm"), day = QStringLiteral("yyyy-MM-dd");
  line.replace(QStringLiteral("<房号>"), cellText(d.value(QStringLiteral("tablecode"))));
  line.replace(QStringLiteral("<入住时间>"), dateText(d.value(QStringLiteral("indate")), dm));
  line.replace(QStringLiteral("<入住日期>"), dateText(d.value(QStringLiteral("indate")), day));
  line.replace(QStringLiteral("<退房时间>"), dateText(d.value(QStringLiteral("outdate")), dm));
  line.replace(QStringLiteral("<退房日期>"), dateText(d.value(QStringLiteral("outdate")), day));
  line.replace(QStringLiteral("<数量>"), cellText(d.value(QStringLiteral("qty"))));
  line.replace(QStringLiteral("<单位>"), cellText(d.value(QStringLiteral("unit_name"))));
  line.replace(QStringLiteral("<单价>"), cellText(d.value(QStringLiteral("price"))));
  line.replace(QStringLiteral("<房费>"), cellText(d.value(QStringLiteral("amt"))));
  line.replace(QStringLiteral("<备注>"), cellText(d.value(QStringLiteral("remark"))));
  return line;
}
}  // namespace

QString ExtractMobile(const QString &text) {
  // Spaces and dashes inside the number go, then a country prefix.
  QString t = text.trimmed();
  // Removes ASCII spaces, dashes and the ideographic space U+3000 that full-width input produces.
  t.remove(QLatin1Char(' ')).remove(QLatin1Char('-')).remove(QChar(0x3000));
  // "+86" and "0086" are tried before "86". A prefix is dropped only when a 1 follows it: "+86
  // 138-1234-5678" becomes "13812345678".
  for (const QString &prefix : {QStringLiteral("+86"), QStringLiteral("0086"), QStringLiteral("86")}) {
    if (t.startsWith(prefix) && t.mid(prefix.size()).startsWith(QLatin1Char('1'))) {
      t = t.mid(prefix.size());
      break;
    }
  }
  // Only the first 11 characters are checked and kept, so "13812345678转8" gives "13812345678" and
  // "1381234" gives empty.
  if (t.size() < 11 || t.at(0) != QLatin1Char('1') || t.at(1) < QLatin1Char('3') || t.at(1) > QLatin1Char('9'))
    return QString();
  for (int i = 2; i < 11; ++i)
    if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9')) return QString();
  return t.left(11);
}

QString ReceiptRecipient(qint64 saleId) {
  try {
    QSqlQuery q = ExecSql(QStringLiteral("select phone,linkman from ss_sale where saleid=?"), {saleId});
    if (!q.next()) return QString();
    const QString mobile = ExtractMobile(q.value(0).toString());
    const QString linkman = q.value(1).toString();
    // When the phone holds no readable mobile, the result is empty even if a linkman exists, so
    // the caller queues nothing.
    return !mobile.isEmpty() && !linkman.isEmpty() ? mobile + QLatin1Char(',') + linkman : mobile;
  } catch (const DbError &) {
    return QString();
  }
}

QString TemplateByIndex(int index) {
  // QList::value gives an empty text when the settings hold fewer templates than the index asks
  // for.
  return index >= 0 && index <= 5 ? CurrentSmsSettings().templet.value(index) : QString();
}

// When the receipt is missing, its placeholders stay in the text as written. The company name and
// details are still handled.
QString FillSmsTemplate(qint64 saleId, const QString &templ) {
  QString text = templ;
  try {
    QSqlQuery q = ExecSql(QStringLiteral("select * from ss_sale where saleid=?"), {saleId});
    if (q.next()) {
      for (const Placeholder &p : kReceiptPlaceholders)
        text.replace(QString::fromUtf8(p.name), cellText(q.value(QLatin1String(p.column))));
    }
    // The bare text 公司简称, without angle brackets, is replaced wherever it occurs.
    text.replace(QStringLiteral("公司简称"), CurrentSmsSettings().companyName);
    const QString details = QStringLiteral("<入住明细>");
    if (text.contains(details)) {
      QSqlQuery d =
          ExecSql(QStringLiteral("select * from ss_saledetail where saleid=? order by saledetailid"), {saleId});
      QStringList lines;
      while (d.next()) lines << detailLine(d, TemplateByIndex(5));
      if (!lines.isEmpty()) text.replace(details, lines.join(QStringLiteral("、")));
    }
  } catch (const DbError &) {
  }
  return text;
}

void SplitRecipient(const QString &line, QString *mobile, QString *person) {
  // Only the first comma splits the line, so the person's name may itself contain commas.
  const int comma = line.indexOf(QLatin1Char(','));
  if (comma >= 0) {
    *mobile = ExtractMobile(line.left(comma).trimmed());
    *person = line.mid(comma + 1).trimmed();
  } else {
    *mobile = ExtractMobile(line.trimmed());
    person->clear();
  }
}

qint64 InsertSmsRow(const QString &content, const QString &mobile, const QString &person, const QString &billCode,
                    SmsOrigin origin, qint64 referBillId) {
  const qint64 smsid = NextKey(QStringLiteral("sm_sms"));
  // An Other message has no bill, so it refers to its own freshly allocated key.
  if (origin == SmsOrigin::Other) referBillId = smsid;
  const int referBillType = static_cast<int>(origin);
  // billstate 0 with sendtimes 0 meets kQueuedCondition, so the worker picks the row up.
  ExecSql(
      QStringLiteral("insert into sm_sms(opname,createdate,billstate,sendtimes,billtype,content,mobile,linkman,"
                     "billcode,referbilltype,referbillid,smsid)values(?,?,0,0,0,?,?,?,?,?,?,?)"),
      {CurrentSession().operatorName, NowText(), content, mobile, person, billCode, referBillType, referBillId, smsid});
  return smsid;
}

void QueueReceiptSms(qint64 saleId, const QString &billCode) {
  if (!SmsReadyToQueue()) return;
  QString mobile, person;
  SplitRecipient(ReceiptRecipient(saleId), &mobile, &person);
  // A receipt without a usable mobile queues nothing.
  if (mobile.isEmpty()) return;
  const SmsSettings &sms = CurrentSmsSettings();
  const QString content = FillSmsTemplate(saleId, TemplateByIndex(sms.defaultTemplet)) + sms.signature;
  // Empty only when both the filled template and the signature are empty.
  if (content.isEmpty()) return;
  try {
    Transaction t;
    InsertSmsRow(content, mobile, person, billCode,
                 sms.sendMoment == SmsSendMoment::AfterPrint ? SmsOrigin::ReceiptPrinted : SmsOrigin::ReceiptSaved,
                 saleId);
    t.Commit();
  } catch (const DbError &) {
  }
}
