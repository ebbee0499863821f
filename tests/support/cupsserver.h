#pragma once
// A print server of the test's own: cupsd listening on a unix socket in a
// temporary folder, with its own configuration, spool and logs, and PDF
// printer queues (cups-pdf) that write their files into a folder of the
// test. Starting it points this process at it (CUPS_SERVER), so it must be
// started before anything in the process talks to CUPS. It needs root (the
// PDF backend runs only for a server started as root) and the packages
// cups and printer-driver-cups-pdf.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class CupsServer {
 public:
  CupsServer() = default;
  ~CupsServer();
  CupsServer(const CupsServer &) = delete;
  CupsServer &operator=(const CupsServer &) = delete;

  // False with the reason when no server can run here.
  bool start(QString *why);
  // A PDF queue of that name, enabled and accepting jobs.
  bool addPdfQueue(const QString &name, QString *error);
  // The folder the PDF queues write to.
  QString outputDir() const { return dir_.filePath(QStringLiteral("out")); }
  // The first PDF written once no job is left pending; empty when none came
  // within the time (a failed job stops its queue).
  QString waitForPdf(int timeoutMs);
  // The end of the server's error log, to say why a job failed.
  QString log() const;

 private:
  bool runClient(const QString &program, const QStringList &args, QString *output);

  QTemporaryDir dir_;
  QProcess cupsd_;
  QStringList backendConfigs_;  // written beside the system's cups-pdf.conf, removed again
};
