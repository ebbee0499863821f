#include "admin/ui/registermaintenance.h"

#include <QFileDialog>

#include "admin/dbmaintenance.h"
#include "admin/ui/dbmaintenancecommands.h"
#include "app/runtime.h"
#include "app/ui/tourregistry.h"
#include "shell/ui/commandregistry.h"

void RegisterMaintenanceScreens() {
  RegisterAction(QStringLiteral("清空数据库"), RunClearDatabase);
  RegisterAction(QStringLiteral("备份数据库"), RunBackupDatabase);
  RegisterAction(QStringLiteral("恢复数据库"), RunRestoreDatabase);
  RegisterAction(QStringLiteral("压缩数据库"), RunCompactDatabase);
  RegisterAction(QStringLiteral("修复数据库"), RunRepairDatabase);

  RegisterTourShot(QStringLiteral("66_backup_dialog"), []() -> QWidget * {
    QFileDialog *dialog = NewBackupFileDialog(nullptr, true, AppFile(SuggestedBackupName()));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
  });
}
