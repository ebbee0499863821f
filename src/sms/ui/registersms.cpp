/*
 * Registers the SMS menu commands and fills the receipt query's single and batch SMS hooks, each
 * opening a modal dialog. The balance command checks the switch, account and gateway address
 * before starting an asynchronous balance query whose result is shown as a hint.
 */
#include "sms/ui/registersms.h"

#include <QPlainTextEdit>

#include "core/queryhooks.h"
#include "data/database.h"
#include "data/messages.h"
#include "sms/smsbalance.h"
#include "sms/smsgateway.h"
#include "sms/smsmessage.h"
#include "sms/smssettings.h"
#include "sms/ui/smsbatchdialog.h"
#include "sms/ui/smsquerywindow.h"
#include "sms/ui/smssenddialog.h"
#include "sms/ui/smssettingsdialog.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {
// Checks run in order (switch, account, address), and only the first failing one shows a hint.
// Every path returns false, as the send command does; only the settings command returns the
// dialog's Saved.
bool QueryBalance(QWidget *mainWindow) {
  if (!CurrentSmsSettings().on) {
    ShowHint(QStringLiteral("请在菜单系统->系统设置中开启短信功能！"));
    return false;
  }
  if (CurrentSmsSettings().user.isEmpty() || CurrentSmsSettings().pwd.isEmpty()) {
    ShowHint(QStringLiteral("请在菜单工具->短信参数设置中设置账号和密码！"));
    return false;
  }
  if (SmsGatewayBase(CurrentSmsSettings().webType).isEmpty()) {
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
    SmsSettingsDialog dialog(mainWindow);
    dialog.exec();
    return dialog.Saved;
  });
  RegisterAction(QStringLiteral("发送短信"), [](QWidget *mainWindow) {
    SmsSendDialog dialog(mainWindow);
    dialog.exec();
    return false;
  });
  RegisterAction(QStringLiteral("查询余额"), QueryBalance);
  RegisterChild(QStringLiteral("短信查询"), [] { return new SmsQueryWindow; });

  // The receipt's sale id and bill code are set, with ReceiptAttached true, before exec.
  QueryHooks().sendSingleSms = [](QWidget *parent, qint64 saleId, const QString &billCode) {
    SmsSendDialog dialog(parent);
    dialog.ReceiptAttached = true;
    dialog.SaleId = saleId;
    dialog.BillCode = billCode;
    dialog.exec();
  };
  // Only sale ids are passed; the dialog builds its rows on first show, so SaleIds must be filled
  // before exec.
  QueryHooks().sendBatchSms = [](QWidget *parent, const QList<ReceiptRef> &receipts) {
    SmsBatchDialog dialog(parent);
    for (const ReceiptRef &r : receipts) dialog.SaleIds << r.saleId;
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
  };
}
