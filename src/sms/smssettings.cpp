/*
 * Keeps the SMS values of the running program in one process-wide instance and fills them from
 * sm_smsconfig, the smstate switch and config.ini SM_WebType. It also passes status-panel texts
 * through a mutex-guarded hub. LoadSmsSettings runs the steps in order: it makes sure the data
 * file has the error column and the moved gateway addresses, reads the config row, copies it into
 * the run-time values and publishes a copy for the worker, then sets panels 1-3. With an account
 * and an address it also starts a balance query. Gateway addresses live as xt_accountset keys
 * rather than in the config row, so ReadSmsConfig and SaveSmsConfig handle both, the save inside
 * one transaction.
 */
#include "sms/smssettings.h"

#include <QMutexLocker>
#include <QSettings>
#include <QSqlQuery>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "data/sqldialect.h"
#include "sms/smsbalance.h"
#include "sms/smsgateway.h"
#include "sms/smsqueue.h"

// A function-local static, built on the first call; every caller gets the same instance.
SmsSettings &CurrentSmsSettings() {
  static SmsSettings settings;
  return settings;
}

// For example, 1 gives AfterSave and 2 gives AfterPrint; 0, 3 or a negative value gives Never, so
// no message is queued by itself.
SmsSendMoment SmsSendMomentOf(int sendType) {
  switch (sendType) {
    case 1:
      return SmsSendMoment::AfterSave;
    case 2:
      return SmsSendMoment::AfterPrint;
    default:
      return SmsSendMoment::Never;
  }
}

SmsStatusHub &SmsStatusHub::instance() {
  static SmsStatusHub hub;
  return hub;
}

// Panels outside 1-3 are ignored, and slot 0 of texts_ stays unused. The signal is emitted after
// the lock is released, so a slot connected directly may call panel() without blocking on the same
// mutex.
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
// Column order matches SmsConfigRow::templet: formats 1-5, then the detail-line format.
const char *const kTempletColumns[6] = {"templet1", "templet2", "templet3", "templet4", "templet5", "templet6"};
}

namespace {
// Index 0 is the first gateway and 1 the second; callers map webType to one of these indexes.
const char *const kAddressKeys[2] = {"smsurl1", "smsurl2"};

QString readAddress(int i) { return ReadHiddenSetting(DbConnection(), QLatin1String(kAddressKeys[i])); }

// Inside the caller's transaction: the key's value, the key added when missing.
void storeAddress(int i, const QString &address) {
  StoreHiddenSetting(DbConnection(), QLatin1String(kAddressKeys[i]), address,
                     QStringLiteral("短信网关%1地址").arg(i + 1),
                     QStringLiteral("http://主机[:端口] 或 https://主机[:端口]"));
}
}  // namespace

bool EnsureSmsDataFile() {
  try {
    if (!EnsureSmsErrorColumn(DbConnection())) return false;
    // An address set the old way, in config.ini, moves into the data file
    // once; otherwise nothing is written here.
    QSettings ini(AppFile(QStringLiteral("config.ini")), QSettings::IniFormat);
    // moved[i] holds the normalised address for gateway i. It is cleared when the key already
    // exists, so a value already in the data file is never overwritten.
    QString moved[2];
    bool any = false;
    for (int i = 0; i < 2; ++i) {
      const QString old = ini.value(QStringLiteral("Other/SM_Url%1").arg(i + 1)).toString();
      // A blank or unparsable old value is skipped and leaves moved[i] empty.
      if (old.trimmed().isEmpty() || !NormaliseGatewayAddress(old, &moved[i], nullptr)) continue;
      if (HiddenSettingExists(DbConnection(), QLatin1String(kAddressKeys[i]))) moved[i].clear();
      any = any || !moved[i].isEmpty();
    }
    // Nothing to move: no transaction is opened, so running this on every load stays cheap.
    if (!any) return true;
    Transaction t;
    for (int i = 0; i < 2; ++i)
      if (!moved[i].isEmpty()) storeAddress(i, moved[i]);
    // Both addresses are written in one transaction. A DbError from storeAddress returns false
    // before Commit.
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

bool SaveSmsGatewayAddress(int webType, const QString &address) {
  try {
    Transaction t;
    // webType 0 goes to smsurl1 and any other value to smsurl2, the same rule SmsSettings.webType
    // follows.
    storeAddress(webType == 0 ? 0 : 1, address);
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

// On a local file with lowestKey false, the first row is taken by rowid. On a server, or with
// lowestKey, it is the lowest smsconfigid.
bool ReadSmsConfig(SmsConfigRow *row, bool lowestKey) {
  QSqlQuery q;
  // A server's table keeps no order of its rows; there the key stands in.
  const bool byKey = lowestKey || OnServer();
  if (!OpenSelect(q, QStringLiteral("sm_smsconfig"), QStringLiteral("*"),
                  byKey ? QStringLiteral("smsconfigid asc") : QStringLiteral("rowid asc"), QString()) ||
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
  // Ends the select before readAddress runs its own queries.
  q.finish();
  for (int i = 0; i < 2; ++i) row->address[i] = readAddress(i);
  return true;
}

bool SaveSmsConfig(const SmsConfigRow &row) {
  // Bind order must match the placeholders. templet.value(i) yields an empty string past the
  // list's end, so a short list writes empty texts.
  QVariantList binds{row.sendType, row.defaultTemplet, row.user, row.pwd};
  for (int i = 0; i < 6; ++i) binds << row.templet.value(i);
  binds << row.companyName << row.signature << row.id;
  // Runs before this transaction opens, because it may open and commit one of its own.
  if (!EnsureSmsDataFile()) return false;
  try {
    Transaction t;
    QSqlQuery q = ExecSql(QStringLiteral("update sm_smsconfig set sendtype=?,defaulttemplet=?,webname=?,webpwd=?,"
                                         "templet1=?,templet2=?,templet3=?,templet4=?,templet5=?,templet6=?,"
                                         "companyname=?,signature=? where smsconfigid=?"),
                          binds);
    // No row with that id: returns false without committing, and the addresses are not written.
    if (q.numRowsAffected() <= 0) return false;
    for (int i = 0; i < 2; ++i) storeAddress(i, row.address[i]);
    return t.Commit();
  } catch (const DbError &) {
    return false;
  }
}

// Starts from the currently published settings, so fields not set here, such as the addresses from
// SetSmsGatewayBase, keep their values.
void PublishSmsSettings() {
  const SmsSettings &sms = CurrentSmsSettings();
  SmsGatewaySettings s = CurrentGatewaySettings();
  s.on = sms.on;
  s.webType = sms.webType;
  s.user = sms.user;
  s.pwd = sms.pwd;
  PublishGatewaySettings(s);
}

// For example, with SMS on and an account set but the chosen gateway lacking an address, this
// returns false.
bool SmsReadyToQueue() {
  const SmsSettings &sms = CurrentSmsSettings();
  return sms.on && !sms.user.isEmpty() && !sms.pwd.isEmpty() && !SmsGatewayBase(sms.webType).isEmpty();
}

void ApplySmsConfig(const SmsConfigRow &row) {
  SmsSettings &sms = CurrentSmsSettings();
  sms.sendMoment = SmsSendMomentOf(row.sendType);
  sms.defaultTemplet = row.defaultTemplet;
  sms.user = row.user;
  sms.pwd = row.pwd;
  sms.templet = row.templet;
  while (sms.templet.size() < 6) sms.templet << QString();
  sms.companyName = row.companyName;
  sms.signature = row.signature;
  // Addresses are set before publishing so the published copy carries them.
  for (int i = 0; i < 2; ++i) SetSmsGatewayBase(i, row.address[i]);
  PublishSmsSettings();
}

void LoadSmsSettings() {
  SmsSettings &sms = CurrentSmsSettings();
  // on and webType are set before ApplySmsConfig, whose publish copies them.
  sms.on = CurrentSettings().smstate;
  sms.webType = ReadConfigInt(QStringLiteral("SM_WebType"), 0);
  EnsureSmsDataFile();
  SmsConfigRow row;
  row.templet = QStringList(6, QString());
  // On failure the row keeps its defaults, and ApplySmsConfig then clears the run-time account.
  ReadSmsConfig(&row);  // no row: everything stays empty, nothing is queued
  ApplySmsConfig(row);

  if (!sms.on) {
    sms.gatewayState = 0;
    SetSmsPanel(1, QStringLiteral("短信功能未开启"));
    SetSmsPanel(2, kGatewayUnknown);
    SetSmsPanel(3, kCountUnknown);
    return;
  }
  SetSmsPanel(1, QStringLiteral("短信功能已开启"));
  if (sms.user.isEmpty() || sms.pwd.isEmpty()) {
    sms.gatewayState = 0;
    SetSmsPanel(2, kGatewayUnknown);
    SetSmsPanel(3, kCountUnknown);
  } else if (SmsGatewayBase(sms.webType).isEmpty()) {
    sms.gatewayState = 0;
    SetSmsPanel(2, kGatewayNoAddress);
    SetSmsPanel(3, kCountUnknown);
  } else {
    // State 1 makes the worker loop start polling the queue; windowOpen picks panel 2's success
    // text.
    sms.windowOpen = InSendingWindow();
    sms.gatewayState = 1;
    // The answer comes later: the window never waits for a gateway.
    StartBalanceQuery(nullptr);
  }
}
