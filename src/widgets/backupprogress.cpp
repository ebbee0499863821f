/*
 * Runs a caller's job on a QThread while a modal progress dialog without a cancel button is shown.
 * A local event loop keeps the windows repainting and quits when the thread finishes. The job
 * reports its progress in permille through a callback that posts each update to the dialog.
 */
#include "widgets/backupprogress.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <memory>

bool RunWithBackupProgress(QWidget *parent, const QString &text,
                           const std::function<bool(const BackupProgress &progress)> &work) {
  // The range 0 to 1000 takes permille directly: 250 fills a quarter.
  QProgressDialog dialog(text, QString(), 0, 1000, parent);
  dialog.setObjectName(QStringLiteral("BackupProgress"));
  dialog.setWindowTitle(QStringLiteral("提示"));
  dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setCancelButton(nullptr);
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);
  dialog.setMinimumDuration(0);
  dialog.setMinimumWidth(360);
  dialog.setValue(0);
  dialog.show();

  bool result = false;
  // Progress reaches the window as queued calls; none arrive after it is gone.
  const QPointer<QProgressDialog> target(&dialog);
  const BackupProgress progress = [target](int permille) {
    QMetaObject::invokeMethod(
        target.data(),
        [target, permille] {
          // Only rising values are applied, so a late or lower report never moves the bar back.
          if (target && permille > target->value()) target->setValue(permille);
        },
        Qt::QueuedConnection);
  };
  // result is written by the worker thread and read only after wait() has returned.
  std::unique_ptr<QThread> worker(QThread::create([&] { result = work(progress); }));
  QEventLoop loop;
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec();
  // Waiting after the loop ensures the thread has fully ended before it, the dialog and the
  // captured locals are destroyed.
  worker->wait();
  return result;
}
