/*
 * Runs a private cupsd for print tests. start checks for root and the needed programs, lays out
 * the server's folders in a temporary folder, writes both server configurations, points
 * CUPS_SERVER at the server's socket and waits until lpstat reports it running. addPdfQueue writes
 * a cups-pdf settings file into the system folder and creates the queue with lpadmin, and
 * waitForPdf polls the output folder. The destructor stops cupsd and removes those settings files,
 * which lie outside the temporary folder.
 */
#include "support/cupsserver.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {

const char kCupsd[] = "/usr/sbin/cupsd";
const char kPdfBackend[] = "/usr/lib/cups/backend/cups-pdf";
const char kPdfDriver[] = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// cups-pdf reads its settings from here only: cups-pdf-<name>.conf for a
// queue whose device is cups-pdf:/<name>.
const char kPdfConfigDir[] = "/etc/cups";

bool WriteText(const QString &path, const QString &text) {
  QFile f(path);
  // An empty text counts as written, since write returns 0 for it.
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

}  // namespace

CupsServer::~CupsServer() {
  if (cupsd_.state() != QProcess::NotRunning) {
    cupsd_.terminate();
    // kill follows only when cupsd is still running ten seconds after terminate.
    if (!cupsd_.waitForFinished(10000)) {
      cupsd_.kill();
      cupsd_.waitForFinished(5000);
    }
  }
  for (const QString &f : backendConfigs_) QFile::remove(f);
}

bool CupsServer::start(QString *why) {
  if (geteuid() != 0) {
    *why = QStringLiteral("the PDF backend of CUPS runs only for a server started as root");
    return false;
  }
  for (const char *file : {kCupsd, kPdfBackend, kPdfDriver})
    if (!QFileInfo::exists(QString::fromLatin1(file))) {
      *why = QStringLiteral("%1 is missing (packages cups, printer-driver-cups-pdf)").arg(QLatin1String(file));
      return false;
    }
  if (QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty()) {
    *why = QStringLiteral("lpadmin or lpstat is missing (package cups-client)");
    return false;
  }
  if (!dir_.isValid() || !QFileInfo(QString::fromLatin1(kPdfConfigDir)).isWritable()) {
    *why = QStringLiteral("no temporary folder, or %1 is not writable").arg(QLatin1String(kPdfConfigDir));
    return false;
  }
  const QDir root(dir_.path());
  for (const char *sub : {"conf", "spool", "tmp", "state", "cache", "log", "out", "pdfspool"})
    root.mkpath(QString::fromLatin1(sub));
  // Filters run as the unprivileged user lp: they read the spool through
  // its group and write to the shared temporary folder.
  const struct group *lp = getgrnam("lp");
  // The spool gets owner root, group lp and mode 0710, so lp can enter it but not list it. tmp
  // becomes world-writable with the sticky bit. The top folder opens to 0755, as QTemporaryDir
  // creates it for its owner only.
  if (!lp || chown(QFile::encodeName(root.filePath("spool")).constData(), 0, lp->gr_gid) != 0 ||
      chmod(QFile::encodeName(root.filePath("spool")).constData(), 0710) != 0 ||
      chmod(QFile::encodeName(root.filePath("tmp")).constData(), 01777) != 0 ||
      chmod(QFile::encodeName(dir_.path()).constData(), 0755) != 0) {
    *why = QStringLiteral("cannot give the spool to the group lp");
    return false;
  }
  const QString files = QStringLiteral(
                            "ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/tmp\nStateDir %1/state\n"
                            "CacheDir %1/cache\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                            "PageLog %1/log/page_log\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\n"
                            "User lp\nGroup lp\nSystemGroup root\n")
                            .arg(dir_.path());
  // Listens on the socket only, without browsing or web interface, and lets any request through
  // without authentication.
  const QString server = QStringLiteral(
                             "Listen %1/cups.sock\nLogLevel info\nBrowsing No\nWebInterface No\n"
                             "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(dir_.path());
  if (!WriteText(root.filePath("conf/cups-files.conf"), files) ||
      !WriteText(root.filePath("conf/cupsd.conf"), server)) {
    *why = QStringLiteral("cannot write the server configuration");
    return false;
  }
  // lpadmin and lpstat started by runClient inherit it, as does any later CUPS use in this
  // process.
  qputenv("CUPS_SERVER", QFile::encodeName(root.filePath("cups.sock")));
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  // -f keeps cupsd in the foreground, so cupsd_ tracks the server itself and the destructor can
  // stop it.
  cupsd_.start(QString::fromLatin1(kCupsd),
               {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath("conf/cupsd.conf"), QStringLiteral("-s"),
                root.filePath("conf/cups-files.conf")});
  if (!cupsd_.waitForStarted(10000)) {
    *why = QStringLiteral("cupsd did not start: %1").arg(cupsd_.errorString());
    return false;
  }
  const QDeadlineTimer deadline(20000);
  QString status;
  while (!deadline.hasExpired()) {
    if (cupsd_.state() == QProcess::NotRunning) break;
    // The socket file can appear before requests are served, so lpstat -r must also report the
    // scheduler running.
    if (QFileInfo::exists(root.filePath("cups.sock")) && runClient(QStringLiteral("lpstat"), {"-r"}, &status) &&
        status.contains(QStringLiteral("is running")))
      return true;
    QThread::msleep(200);
  }
  *why = QStringLiteral("cupsd did not answer: %1 %2").arg(QString::fromLocal8Bit(cupsd_.readAll()), log());
  return false;
}

bool CupsServer::addPdfQueue(const QString &name, QString *error) {
  const QString config = QStringLiteral("%1/cups-pdf-%2.conf").arg(QLatin1String(kPdfConfigDir), name);
  if (!WriteText(config, QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLabel 0\n")
                             .arg(outputDir(), dir_.filePath(QStringLiteral("pdfspool"))))) {
    *error = QStringLiteral("cannot write %1").arg(config);
    return false;
  }
  // Recorded before lpadmin runs, so the destructor removes the file even when lpadmin fails.
  backendConfigs_ << config;
  QString output;
  if (!runClient(QStringLiteral("lpadmin"),
                 {"-p", name, "-E", "-v", QStringLiteral("cups-pdf:/") + name, "-P", QString::fromLatin1(kPdfDriver)},
                 &output)) {
    *error = QStringLiteral("lpadmin failed: %1").arg(output);
    return false;
  }
  return true;
}

QString CupsServer::waitForPdf(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QString pending;
    // Sorted by name, so with several PDFs the first in name order is returned, and only once
    // lpstat -o succeeds with no job left.
    const QStringList pdfs = QDir(outputDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // lpstat -o lists the jobs not yet completed.
    if (!pdfs.isEmpty() && runClient(QStringLiteral("lpstat"), {"-o"}, &pending) && pending.trimmed().isEmpty())
      return QDir(outputDir()).filePath(pdfs.first());
    QThread::msleep(250);
  }
  return QString();
}

QString CupsServer::log() const {
  QFile f(dir_.filePath(QStringLiteral("log/error_log")));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray all = f.readAll();
  // Only the last 4000 bytes.
  return QString::fromLocal8Bit(all.right(4000));
}

bool CupsServer::runClient(const QString &program, const QStringList &args, QString *output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // Success needs a normal exit with code 0 within 20 seconds, and output is filled either way.
  const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  *output = QString::fromLocal8Bit(p.readAll());
  return ok;
}
