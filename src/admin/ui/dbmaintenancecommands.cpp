/*
 * Menu commands for database maintenance: clear, backup, restore, compact, repair, and moving a
 * data file to a PostgreSQL server. Each command confirms where needed, shows a busy or progress
 * indicator around the blocking call, and then reports with a hint. After clearing, a successful
 * restore or repair, or a move while the program runs on a server, it reloads the system and SMS
 * settings. File choices go through a replaceable chooser, which by default shows the dialog built
 * by NewBackupFileDialog. Each command returns true only when it changed the program's data.
 */
#include "admin/ui/dbmaintenancecommands.h"

#include <QFileDialog>
#include <QFileInfo>
#include <memory>
#include <utility>

#include "admin/dbmaintenance.h"
#include "admin/dbrepair.h"
#include "admin/servermove.h"
#include "core/programexit.h"
#include "core/session.h"
#include "data/database.h"
#include "data/dbtarget.h"
#include "data/messages.h"
#include "data/settingsstore.h"
#include "sms/smssettings.h"
#include "widgets/backupprogress.h"
#include "widgets/busyhint.h"

namespace {

// Shows the dialog modally and returns the first selected path. It returns an empty string on
// cancel or when nothing was selected. unique_ptr deletes the dialog afterwards.
QString dialogChooser(QWidget *parent, bool forSaving, const QString &suggested) {
  std::unique_ptr<QFileDialog> dialog(NewBackupFileDialog(parent, forSaving, suggested));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
  return dialog->selectedFiles().first();
}

// The chooser in use, held in a function-local static. It starts as dialogChooser and is replaced
// through SetBackupFileChooser.
BackupFileChooser &chooser() {
  static BackupFileChooser c = dialogChooser;
  return c;
}

// Only an Ok answer counts as consent; any other answer declines.
bool confirmed(const QString &question) {
  return ShowMessage(MsgKind::OkCancel, QStringLiteral("提示"), question) == MsgAnswer::Ok;
}

// A restored or repaired data file brings its own switches and SMS values.
void reloadSettings() {
  LoadSystemSettings();
  LoadSmsSettings();
}

}  // namespace

// Installs a new chooser and returns the previous one, so a caller can put it back later.
BackupFileChooser SetBackupFileChooser(BackupFileChooser c) { return std::exchange(chooser(), std::move(c)); }

// The caller owns the returned dialog. It opens in the program folder, filters for .bak files, and
// in save mode appends "bak" to a name typed without a suffix.
QFileDialog *NewBackupFileDialog(QWidget *parent, bool forSaving, const QString &suggested) {
  auto *dialog = new QFileDialog(parent, forSaving ? QStringLiteral("备份数据库") : QStringLiteral("恢复数据库"));
  dialog->setObjectName(forSaving ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
  dialog->setNameFilter(QStringLiteral("*.bak (*.bak *.BAK)"));
  dialog->setDirectory(CurrentSession().appPath);
  if (forSaving) {
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("bak"));
    dialog->selectFile(suggested);
  } else {
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Opening with a proposal: a data file to move, which need not be a backup.
    if (!suggested.isEmpty()) {
      // Widens the filter to .sqlite files and to all files, so that the proposed file can be
      // selected.
      dialog->setNameFilters({QStringLiteral("*.sqlite *.bak (*.sqlite *.bak *.BAK)"), QStringLiteral("* (*)")});
      dialog->selectFile(suggested);
    }
  }
  return dialog;
}

bool RunClearDatabase(QWidget *) {
  if (!confirmed(QStringLiteral("清空数据后将不能恢复，请谨慎操作，确定继续吗？"))) return false;
  if (!ClearBusinessData()) {
    ShowHint(QStringLiteral("清空数据失败！"));
    return false;
  }
  reloadSettings();
  ShowHint(QStringLiteral("清空数据成功！"));
  return true;
}

bool RunBackupDatabase(QWidget *parent) {
  // The proposed name comes from SuggestedBackupName, placed in the program folder. An empty
  // result means the chooser was cancelled.
  const QString target = chooser()(parent, true, AppFile(SuggestedBackupName()));
  if (target.isEmpty()) return false;
  QString error;
  const bool ok =
      RunWithBackupProgress(parent, QStringLiteral("正在备份数据，请稍候......"),
                            [&](const BackupProgress &progress) { return BackupDataFile(target, &error, progress); });
  ShowHint(ok ? QStringLiteral("备份成功！") : QStringLiteral("备份失败！\n\n原因：") + error);
  // Returns false even after a successful backup, because the program's data is unchanged.
  return false;
}

bool RunRestoreDatabase(QWidget *parent) {
  if (!confirmed(QStringLiteral("只能用于同一个版本的数据恢复，不同版本的数据不能恢复\n\n"
                                "★★特别提醒：该功能不可用于数据升级★★\n\n"
                                "数据更新将会覆盖现有所有数据，确定继续吗？")))
    return false;
  const QString source = chooser()(parent, false, QString());
  // A path that no longer exists is dropped without a message.
  if (source.isEmpty() || !QFileInfo::exists(source)) return false;
  ShowBusyHint(QStringLiteral("正在恢复数据，请稍候......"));
  QString message;
  const RestoreResult result = RestoreDataFile(source, &message);
  HideBusyHint();
  // Failed and NotOpen both leave the switch and reach the generic failure message with its
  // reason.
  switch (result) {
    case RestoreResult::Restored:
      reloadSettings();
      ShowHint(QStringLiteral("恢复成功！系统将退出，请重新打开系统！"));
      // Without the exit question and without the automatic backup.
      EndProgram();
      return true;
    case RestoreResult::Refused:
      ShowHint(message);
      return false;
    case RestoreResult::Failed:
    case RestoreResult::NotOpen:
      break;
  }
  ShowHint(QStringLiteral("恢复过程中出现异常！请退出系统再试一次。\n\n原因：") + message);
  return false;
}

bool RunCompactDatabase(QWidget *) {
  ShowBusyHint(QStringLiteral("正在压缩数据，请稍候......"));
  const bool ok = CompactDataFile();
  HideBusyHint();
  ShowHint(ok ? QStringLiteral("压缩成功！") : QStringLiteral("压缩失败！"));
  return false;
}

bool RunRepairDatabase(QWidget *) {
  // When the server handles repair, only its note is shown and nothing is confirmed or run.
  if (RepairKeptByServer()) {
    ShowHint(ServerRepairNote());
    return false;
  }
  if (!confirmed(QStringLiteral("确定要修复数据库吗？"))) return false;
  ShowBusyHint(QStringLiteral("正在修复数据，请稍候......"));
  const RepairReport report = RepairDataFile();
  HideBusyHint();
  if (report.outcome == RepairReport::Repaired) reloadSettings();
  ShowHint(RepairMessage(report));
  return report.outcome == RepairReport::Repaired;
}

bool RunMoveToServer(QWidget *parent) {
  QString error;
  // A read error or a non-server target stops here, before any file is chosen.
  const DatabaseTarget server = ReadDatabaseTarget(AppFile(QStringLiteral("config.ini")), &error);
  if (!error.isEmpty()) {
    ShowHint(error);
    return false;
  }
  if (!server.isServer()) {
    ShowHint(
        QStringLiteral("请先在 config.ini 的 [Database] 节设置 PostgreSQL 服务器"
                       "（Driver=postgresql 及 Host、Port、Name、User），再迁移数据。"));
    return false;
  }
  // Proposes the current data file. The open dialog then accepts any file, not only backups.
  const QString file = chooser()(parent, false, DataFilePath());
  if (file.isEmpty()) return false;
  if (!confirmed(QStringLiteral("将把数据文件“%1”中的全部数据迁入%2。\n\n"
                                "目标数据库必须是空的；数据文件本身不会改变。确定继续吗？")
                     .arg(file, server.describe())))
    return false;
  MoveReport report;
  // The progress runner's return value is not used; the outcome and message come from report.
  RunWithBackupProgress(parent, QStringLiteral("正在迁移数据，请稍候......"), [&](const BackupProgress &progress) {
    report = MoveDataFileToServer(file, server, progress);
    return report.moved;
  });
  // The program may be on that server already: its settings are the file's now.
  if (report.moved && TheDatabase().Target().isServer()) reloadSettings();
  ShowHint(report.message);
  return report.moved;
}
