#include "sms/smssettings.h"

#include <QMutexLocker>
#include <QSettings>
#include <QSqlQuery>

#include "core/systemsettings.h"
#include "core/session.h"
#include "data/sharedm.h"
#include "sms/smsgateway.h"

bool SmsOn = false;
int SmsWebType = 0;
int SmsSendType = 0;
int SmsDefaultTemplet = 0;
QString SmsUser;
QString SmsPwd;
QStringList SmsTemplet = QStringList(6, QString());
QString SmsCompanyName;
QString SmsSignature;
std::atomic<int> SmsGatewayState{0};
std::atomic<bool> SmsWindowOpen{true};

SmsStatusHub &SmsStatusHub::instance() {
  static SmsStatusHub hub;
  return hub;
}

void SmsStatusHub::setPanel(int panel, const QString &text) {
  if (panel < 1 || panel > 3) return;
  {
    QMutexLocker lock(&mutex_);
    texts_[panel] = text;
  }
  emit panelText(panel, text);
}

QString SmsStatusHub::panel(int panel) const {
  if (panel < 1 || panel > 3) return QString();
  QMutexLocker lock(&mutex_);
  return texts_[panel];
}

void SetSmsPanel(int panel, const QString &text) { SmsStatusHub::instance().setPanel(panel, text); }

namespace {
const char *const kTempletColumns[6] = {"templet1", "templet2", "templet3", "templet4", "templet5", "templet6"};
}

bool ReadSmsConfig(SmsConfigRow *row, bool lowestKey) {
  QSqlQuery q;
  if (!OpenSelect(q, QStringLiteral("sm_smsconfig"), QStringLiteral("*"),
                  lowestKey ? QStringLiteral("smsconfigid asc") : QStringLiteral("rowid asc"), QString()) ||
      !q.next())
    return false;
  row->id = q.value(QStringLiteral("smsconfigid")).toLongLong();
  row->sendType = q.value(QStringLiteral("sendtype")).toInt();
  row->defaultTemplet = q.value(QStringLiteral("defaulttemplet")).toInt();
  row->user = q.value(QStringLiteral("webname")).toString();
  row->pwd = q.value(QStringLiteral("webpwd")).toString();
  row->templet.clear();
  for (const char *c : kTempletColumns) row->templet << q.value(QLatin1String(c)).toString();
  row->companyName = q.value(QStringLiteral("companyname")).toString();
  row->signature = q.value(QStringLiteral("signature")).toString();
  return true;
}

bool SaveSmsConfig(const SmsConfigRow &row) {
  QVariantList binds{row.sendType, row.defaultTemplet, row.user, row.pwd};
  for (int i = 0; i < 6; ++i) binds << row.templet.value(i);
  binds << row.companyName << row.signature << row.id;
  return ExecUpdate(QStringLiteral("sm_smsconfig"),
                    QStringLiteral("sendtype=?,defaulttemplet=?,webname=?,webpwd=?,templet1=?,templet2=?,"
                                   "templet3=?,templet4=?,templet5=?,templet6=?,companyname=?,signature=?"),
                    QStringLiteral("smsconfigid=?"), binds);
}

QMutex &SmsSettingsMutex() {
  static QMutex mutex;
  return mutex;
}

void ApplySmsConfig(const SmsConfigRow &row) {
  QMutexLocker lock(&SmsSettingsMutex());
  SmsSendType = row.sendType;
  SmsDefaultTemplet = row.defaultTemplet;
  SmsUser = row.user;
  SmsPwd = row.pwd;
  SmsTemplet = row.templet;
  while (SmsTemplet.size() < 6) SmsTemplet << QString();
  SmsCompanyName = row.companyName;
  SmsSignature = row.signature;
}

void LoadSmsSettings() {
  SmsOn = CurrentSettings().smstate;
  SmsWebType = ReadConfigInt(QStringLiteral("SM_WebType"), 0);
  // The gateways' addresses may be given per installation ("http://host").
  QSettings ini(AppFile(QStringLiteral("config.ini")), QSettings::IniFormat);
  for (int i = 0; i < 2; ++i) {
    const QString base = ini.value(QStringLiteral("Other/SM_Url%1").arg(i + 1)).toString().trimmed();
    if (!base.isEmpty()) SetSmsGatewayBase(i, base);
  }
  SmsConfigRow row;
  row.templet = QStringList(6, QString());
  ReadSmsConfig(&row);  // no row: everything stays empty, nothing is queued
  ApplySmsConfig(row);

  if (!SmsOn) {
    SmsGatewayState = 0;
    SetSmsPanel(1, QStringLiteral("短信功能未开启"));
    SetSmsPanel(2, kGatewayUnknown);
    SetSmsPanel(3, kCountUnknown);
    return;
  }
  SetSmsPanel(1, QStringLiteral("短信功能已开启"));
  if (!SmsUser.isEmpty() && !SmsPwd.isEmpty()) {
    SmsWindowOpen = InSendingWindow();
    SmsGatewayState = 1;
    CallSmsGateway(false, QString(), QString(), -1);
  } else {
    SmsGatewayState = 0;
    SetSmsPanel(2, kGatewayUnknown);
    SetSmsPanel(3, kCountUnknown);
  }
}
