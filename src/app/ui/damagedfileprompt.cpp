/*
 * Checks the data file at start on a worker thread and, while it is damaged, lets the operator
 * restore the newest sound backup, repair the file or quit. Each restore, and each repair that
 * does not end in Repaired, leads back to a fresh check. The loop therefore ends only with a sound
 * file, a repaired file or a quit; true means the program may go on.
 */
#include "app/ui/damagedfileprompt.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include "admin/dbmaintenance.h"
#include "admin/dbrepair.h"
#include "core/programinfo.h"
#include "core/session.h"
#include "data/autobackup.h"
#include "data/datafilecheck.h"
#include "data/messages.h"

namespace {

// Checks on a worker thread so the window stays painted on a large file; a
// busy note shows only when the check takes a while.
QString checkInBackground(const QString &path) {
  QString problems;
  // An empty cancel text leaves no cancel button, and the range of 0 to 0 shows a busy indicator
  // instead of a percentage.
  QProgressDialog busy(QStringLiteral("正在检查数据文件，请稍候......"), QString(), 0, 0);
  busy.setObjectName(QStringLiteral("dataFileCheckProgress"));
  busy.setWindowModality(Qt::ApplicationModal);
  busy.setMinimumDuration(700);
  QEventLoop loop;
  QThread *worker = QThread::create([&] { problems = QuickCheckDataFile(path); });
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  // User input is held back while the check runs, but painting and the busy dialog's timer still
  // run.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // Waiting here makes sure the thread has fully finished before problems is read and the thread
  // is deleted.
  worker->wait();
  delete worker;
  return problems;
}

enum class Choice { Restore, Repair, Quit };

Choice ask(const QString &problems, const BackupCandidate &backup) {
  QString text = QStringLiteral("数据文件已损坏，继续使用会显示错误或不全的数据。\n\n检查结果：\n%1\n\n").arg(problems);
  text +=
      backup.path.isEmpty()
          ? QStringLiteral("没有找到完好的备份。可以修复数据文件（保留能读出的全部数据，损坏的文件另存），或退出程序。")
          : QStringLiteral(
                "可以恢复最近的完好备份，修复数据文件（保留能读出的全部数据，损坏的文件另存），或退出程序。");
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kAppTitle), text);
  box.setObjectName(QStringLiteral("damagedDataFileBox"));
  QPushButton *restore = nullptr;
  if (!backup.path.isEmpty()) {
    restore = box.addButton(QStringLiteral("恢复备份（%1，%2张单据）")
                                .arg(backup.written.toString(QStringLiteral("yyyy-MM-dd hh:mm")))
                                .arg(backup.receipts),
                            QMessageBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restoreBackupButton"));
  }
  QPushButton *repair = box.addButton(QStringLiteral("修复数据"), QMessageBox::AcceptRole);
  repair->setObjectName(QStringLiteral("repairButton"));
  QPushButton *quit = box.addButton(QStringLiteral("退出"), QMessageBox::RejectRole);
  quit->setObjectName(QStringLiteral("quitButton"));
  // With a backup, Enter restores it; without one, Enter repairs.
  box.setDefaultButton(restore ? restore : repair);
  box.setEscapeButton(quit);
  box.exec();
  if (restore && box.clickedButton() == restore) return Choice::Restore;
  if (box.clickedButton() == repair) return Choice::Repair;
  // Escape or closing the box also lands here.
  return Choice::Quit;
}

}  // namespace

bool CheckDataFileAtStart() {
  const QString title = QString::fromUtf8(kAppTitle);
  for (;;) {
    const QString problems = checkInBackground(DataFilePath());
    if (problems.isEmpty()) return true;
    // Looked up anew each round, after any restore or repair of the previous round.
    const BackupCandidate backup = NewestSoundBackup(AutoBackupDir());
    switch (ask(problems, backup)) {
      case Choice::Quit:
        return false;
      case Choice::Restore: {
        QString message;
        const RestoreResult result = RestoreDataFile(backup.path, &message);
        if (result == RestoreResult::Restored) {
          ShowHint(QStringLiteral("已恢复备份 %1。此后录入的单据不在其中，请核对后补录。").arg(backup.path));
          break;  // checked again above before anyone logs in
        }
        ShowMessage(MsgKind::Error, title, QStringLiteral("恢复失败：") + message);
        // NotOpen ends the program; any other failure offers the choice again after a fresh check.
        if (result == RestoreResult::NotOpen) return false;
        break;
      }
      case Choice::Repair: {
        const RepairReport report = RepairDataFile();
        ShowMessage(report.outcome == RepairReport::Repaired || report.outcome == RepairReport::Healthy
                        ? MsgKind::Info
                        : MsgKind::Error,
                    title, RepairMessage(report));
        if (report.outcome == RepairReport::NotOpen) return false;
        // A repaired file is accepted without checking again; Healthy and Failed go round the
        // loop.
        if (report.outcome == RepairReport::Repaired) return true;
        break;
      }
    }
  }
}
