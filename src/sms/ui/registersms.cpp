#include "sms/ui/registersms.h"

#include <QPlainTextEdit>

#include "app/ui/tourregistry.h"
#include "data/messages.h"
#include "data/sharedm.h"
#include "reports/queryhooks.h"
#include "reports/ui/querytoursample.h"
#include "shell/ui/busyhint.h"
#include "shell/ui/commandregistry.h"
#include "sms/smsbalance.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smssettings.h"
#include "sms/ui/smsbatchdialog.h"
#include "sms/ui/smsconfigdialog.h"
#include "sms/ui/smsqueryform.h"
#include "sms/ui/smssenddialog.h"

namespace {
// A few of today's messages in their different states for the tour.
void AddTourSampleSms() {
  try {
    if (QueryValue(QStringLiteral("select count(*) from sm_sms")).toInt() > 0) return;
    Transaction t;
    const qint64 sent = InsertSmsRow(QStringLiteral("尊敬的东方公司，您好！您的收据SJ001已开具，实收金额320元。【岚禾】"),
                                     QStringLiteral("13800138000"), QStringLiteral("林先生"), QStringLiteral("SJ001"), 5, 0);
    InsertSmsRow(QStringLiteral("明天上午十点退房，欢迎再次光临。【岚禾】"), QStringLiteral("13900139000"),
                 QStringLiteral("王女士"), QString(), 5, 0);
    const qint64 failed = InsertSmsRow(QStringLiteral("您预订的房间已保留至晚上八点。【岚禾】"),
                                       QStringLiteral("15900159000"), QString(), QString(), 5, 0);
    ExecSql(QStringLiteral("update sm_sms set billstate=1,sendtimes=1,senddate=createdate where smsid=?"), {sent});
    ExecSql(QStringLiteral("update sm_sms set billstate=2,sendtimes=4 where smsid=?"), {failed});
    t.Commit();
  } catch (const DbError &) {
  }
}

bool QueryBalance(QWidget *mainWindow) {
  if (!SmsOn) {
    ShowHint(QStringLiteral("请在菜单系统->系统设置中开启短信功能！"));
    return false;
  }
  if (SmsUser.isEmpty() || SmsPwd.isEmpty()) {
    ShowHint(QStringLiteral("请在菜单工具->短信参数设置中设置账号和密码！"));
    return false;
  }
  if (SmsGatewayBase(SmsWebType).isEmpty()) {
    ShowHint(QStringLiteral("请在菜单工具->短信参数设置中设置网关地址！"));
    return false;
  }
  // The answer is reported when it comes; the window goes on meanwhile.
  StartBalanceQuery(mainWindow, [](const GatewayOutcome &o) {
    ShowHint(o.success ? QStringLiteral("查询成功！请在底部状态栏中查看【剩余条数】！")
                       : QStringLiteral("查询失败！网关状态：") + o.errorText);
  });
  return false;
}
}  // namespace

void RegisterSmsScreens() {
  RegisterAction(QStringLiteral("短信参数设置"), [](QWidget *mainWindow) {
    TForm_SM_Config dialog(mainWindow);
    dialog.exec();
    return dialog.Saved;
  });
  RegisterAction(QStringLiteral("发送短信"), [](QWidget *mainWindow) {
    TForm_SM_Send1 dialog(mainWindow);
    dialog.exec();
    return false;
  });
  RegisterAction(QStringLiteral("查询余额"), QueryBalance);
  RegisterChild(QStringLiteral("短信查询"), [] { return new TForm_SM_Query1; });

  QueryHooks().sendSingleSms = [](QWidget *parent, qint64 saleId, const QString &billCode) {
    TForm_SM_Send1 dialog(parent);
    dialog.ReceiptAttached = true;
    dialog.SaleId = saleId;
    dialog.BillCode = billCode;
    dialog.exec();
  };
  QueryHooks().sendBatchSms = [](QWidget *parent, const QList<ReceiptRef> &receipts) {
    TForm_SM_Send2 dialog(parent);
    for (const ReceiptRef &r : receipts) dialog.SaleIds << r.saleId;
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
  };

  RegisterTourShot(QStringLiteral("70_sms_config"), []() -> QWidget * { return new TForm_SM_Config; });
  RegisterTourShot(QStringLiteral("71_sms_send"), []() -> QWidget * {
    auto *w = new TForm_SM_Send1;
    w->RichEdit1->setPlainText(QStringLiteral("13800138000,林先生"));
    w->RichEdit2->setPlainText(TemplateByIndex(0));
    return w;
  });
  RegisterTourShot(QStringLiteral("72_sms_batch"), []() -> QWidget * {
    AddTourSampleReceipts();
    auto *w = new TForm_SM_Send2;
    try {
      QSqlQuery q = ExecSql(QStringLiteral("select saleid from ss_sale order by saleid limit 5"));
      while (q.next()) w->SaleIds << q.value(0).toLongLong();
    } catch (const DbError &) {
    }
    w->resize(1000, 560);
    return w;
  });
  RegisterTourShot(QStringLiteral("73_sms_query"), []() -> QWidget * {
    AddTourSampleSms();
    auto *w = new TForm_SM_Query1;
    w->resize(1000, 600);
    return w;
  });
}
