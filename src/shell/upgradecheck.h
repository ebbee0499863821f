#pragma once
// The online upgrade check: an information file on the download server names
// the newest version number and its download address; the program compares it
// with its own version number.
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

inline constexpr int kOwnVersionNumber = 1;

enum class UpgradeResult {
  UpdateAvailable,  // the file names a higher version number
  NoUpdate,         // same or lower version
  InfoMissing,      // the server has no information file (HTTP 404 and the like)
  InfoInvalid,      // the file has no readable version number
  NetworkError      // server unreachable, time-out
};

struct UpgradeInfo {
  UpgradeResult result = UpgradeResult::NetworkError;
  int version = 0;
  QUrl download;
  QString error;
};

// config.ini section "Other" key "UpgradeInfoUrl"; empty (no check) until set.
QUrl UpgradeInfoUrlFromConfig();

// Reads an information file:
//   [Upgrade]
//   Version=2
//   Download=http://…/cltupdate.exe
// and compares Version with ownVersion.
UpgradeInfo ParseUpgradeInfo(const QByteArray &text, int ownVersion = kOwnVersionNumber);

// Fetches the information file and reports the outcome once through finished().
class UpgradeChecker : public QObject {
  Q_OBJECT
 public:
  explicit UpgradeChecker(QObject *parent = nullptr);
  void start(const QUrl &infoUrl, int timeoutMs = 15000);
  bool isRunning() const { return reply_ != nullptr; }

 signals:
  void finished(const UpgradeInfo &info);

 private:
  QNetworkAccessManager *manager_;
  QNetworkReply *reply_ = nullptr;
};

// The message a manual check shows for an outcome.
QString UpgradeMessage(const UpgradeInfo &info);
