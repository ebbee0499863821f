// Tour screens of the sms area.
#include <QPlainTextEdit>

#include "core/queryhooks.h"
#include "data/database.h"
#include "data/messages.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smssettings.h"
#include "sms/ui/smsbatchdialog.h"
#include "sms/ui/smsquerywindow.h"
#include "sms/ui/smssenddialog.h"
#include "sms/ui/smssettingsdialog.h"
#include "tour/querytoursample.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {
// A few of today's messages in their different states for the tour.
void AddTourSampleSms() {
  // Returns once any message exists, so the samples are inserted only once; all inserts and
  // updates share one transaction.
  try {
    if (QueryValue(QStringLiteral("select count(*) from sm_sms")).toInt() > 0) return;
    Transaction t;
    const qint64 sent = InsertSmsRow(
        QStringLiteral("尊敬的东方公司，您好！您的收据SJ001已开具，实收金额320元。【岚禾】"),
        QStringLiteral("13800138000"), QStringLiteral("林先生"), QStringLiteral("SJ001"), SmsOrigin::Other, 0);
    InsertSmsRow(QStringLiteral("明天上午十点退房，欢迎再次光临。【岚禾】"), QStringLiteral("13900139000"),
                 QStringLiteral("王女士"), QString(), SmsOrigin::Other, 0);
    const qint64 failed = InsertSmsRow(QStringLiteral("您预订的房间已保留至晚上八点。【岚禾】"),
                                       QStringLiteral("15900159000"), QString(), QString(), SmsOrigin::Other, 0);
    // The row kept as sent gets billstate 1, one send and its create date as send date; the row
    // kept as failed gets billstate 2 and four sends; the middle row keeps its inserted state.
    ExecSql(QStringLiteral("update sm_sms set billstate=1,sendtimes=1,senddate=createdate where smsid=?"), {sent});
    ExecSql(QStringLiteral("update sm_sms set billstate=2,sendtimes=4 where smsid=?"), {failed});
    t.Commit();
  } catch (const DbError &) {
  }
}
}  // namespace

void RegisterSmsTourShots() {
  RegisterTourShot(QStringLiteral("70_sms_config"), []() -> QWidget * { return new SmsSettingsDialog; });

  RegisterTourShot(QStringLiteral("71_sms_send"), []() -> QWidget * {
    auto *w = new SmsSendDialog;
    // The recipient box holds a phone number and name separated by a comma; the text is the first
    // template.
    w->findChild<QPlainTextEdit *>(QStringLiteral("RichEdit1"))->setPlainText(QStringLiteral("13800138000,林先生"));
    w->findChild<QPlainTextEdit *>(QStringLiteral("RichEdit2"))->setPlainText(TemplateByIndex(0));
    return w;
  });

  RegisterTourShot(QStringLiteral("72_sms_batch"), []() -> QWidget * {
    AddTourSampleReceipts();
    auto *w = new SmsBatchDialog;
    try {
      // Hands over the first five receipt ids in ascending order; a DbError leaves the ids read so
      // far.
      QSqlQuery q = ExecSql(QStringLiteral("select saleid from ss_sale order by saleid limit 5"));
      while (q.next()) w->SaleIds << q.value(0).toLongLong();
    } catch (const DbError &) {
    }
    w->resize(1000, 560);
    return w;
  });

  RegisterTourShot(QStringLiteral("73_sms_query"), []() -> QWidget * {
    AddTourSampleSms();
    auto *w = new SmsQueryWindow;
    w->resize(1000, 600);
    return w;
  });
}
