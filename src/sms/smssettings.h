#pragma once
// SMS run-time values (sm_smsconfig, the smstate switch, config.ini
// SM_WebType) with the gateway state shared by the screens and the SMS
// worker, and the hub that carries status-bar texts to the user-interface
// thread.
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

// When a receipt's message is queued without being asked for
// (sm_smsconfig.sendtype).
enum class SmsSendMoment { Never = 0, AfterSave = 1, AfterPrint = 2 };
// The stored send type as a moment; unknown values queue nothing.
SmsSendMoment SmsSendMomentOf(int sendType);

// The SMS values of the running program, reached through
// CurrentSmsSettings(). LoadSmsSettings fills them in; the screens change
// them on the user-interface thread. The worker and the balance queries read
// the gateway values through their published copy (PublishSmsSettings); only
// the atomic members are shared with them directly.
struct SmsSettings {
  bool on = false;  // the smstate switch
  int webType = 0;  // config.ini SM_WebType: 0 first gateway, anything else the second
  SmsSendMoment sendMoment = SmsSendMoment::Never;
  int defaultTemplet = 0;  // 0-4: formats 1-5
  QString user;
  QString pwd;
  QStringList templet = QStringList(6, QString());  // formats 1-5 and the detail-line format
  QString companyName;
  QString signature;

  // Connect and read time-out of one gateway request, in milliseconds.
  std::atomic<int> gatewayTimeoutMs{5000};
  // 0 idle, 1 polling, 2 a message was taken, 3 gateway error.
  std::atomic<int> gatewayState{0};
  // Result of the last sending-window test; picks panel 2's success text.
  std::atomic<bool> windowOpen{true};
};

SmsSettings &CurrentSmsSettings();

inline const QString kGatewayUnknown = QStringLiteral("网关状态：未知");
inline const QString kCountUnknown = QStringLiteral("剩余条数：未知");
inline const QString kGatewayNormal = QStringLiteral("网关状态：正常");
inline const QString kGatewayClosedHours = QStringLiteral("网关状态：本时间段停止发送短信");

// Carries status-panel texts (panels 1-3) from any thread. The main window
// connects to panelText; the signal is queued when emitted off its thread.
class SmsStatusHub : public QObject {
  Q_OBJECT
 public:
  static SmsStatusHub &instance();
  void setPanel(int panel, const QString &text);
  QString panel(int panel) const;  // last text set, for tests and late joiners

 signals:
  void panelText(int panel, const QString &text);

 private:
  mutable QMutex mutex_;
  QString texts_[4];
};

void SetSmsPanel(int panel, const QString &text);

// The SMS values from sm_smsconfig (lowest smsconfigid) and config.ini, then
// the panels and the state; with SMS on and an account set it queries the
// balance at once. The main window calls it after LoadSystemSettings.
void LoadSmsSettings();

// The values above belong to the user-interface thread. What the worker
// and the balance queries need (switch, gateway, account, addresses) is
// handed to them as one copy through PublishGatewaySettings; this publishes
// the current values with the addresses already set.
void PublishSmsSettings();

// SMS on, account and password set and the chosen gateway has an address:
// only then is anything queued for sending.
bool SmsReadyToQueue();

// Makes sure the data file holds what the SMS settings need: the column
// sm_sms.senderror, and the gateway addresses of config.ini SM_Url1/SM_Url2
// (the old place) moved into the xt_accountset keys smsurl1/smsurl2 when
// those keys are missing. Safe to run on every load; false when the data
// file refused.
bool EnsureSmsDataFile();
// The address of gateway webType into its xt_accountset key (added with
// typeflag 1, hidden from the settings screen, when missing).
bool SaveSmsGatewayAddress(int webType, const QString &address);

// The row values the settings dialog shows and saves.
struct SmsConfigRow {
  qint64 id = 0;
  int sendType = 0;
  int defaultTemplet = 0;
  QString user;
  QString pwd;
  QStringList templet;  // six texts
  QString companyName;
  QString signature;
  QString address[2];  // gateway addresses (xt_accountset smsurl1, smsurl2)
};

// First row of sm_smsconfig as the database returns it; false when none.
bool ReadSmsConfig(SmsConfigRow *row, bool lowestKey = true);
// Writes the row and the addresses back in one transaction (bound values);
// false after a rollback.
bool SaveSmsConfig(const SmsConfigRow &row);
// Copies the row into the run-time values and publishes them.
void ApplySmsConfig(const SmsConfigRow &row);
