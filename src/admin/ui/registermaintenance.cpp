/*
 * Registers six database maintenance commands by their menu captions. Each is bound directly to
 * its Run function from dbmaintenancecommands.h, which takes the main window as parent.
 */
#include "admin/ui/registermaintenance.h"

#include <QFileDialog>

#include "admin/dbmaintenance.h"
#include "admin/ui/dbmaintenancecommands.h"
#include "core/session.h"
#include "widgets/commandregistry.h"

void RegisterMaintenanceScreens() {
  RegisterAction(QStringLiteral("清空数据库"), RunClearDatabase);
  RegisterAction(QStringLiteral("备份数据库"), RunBackupDatabase);
  RegisterAction(QStringLiteral("恢复数据库"), RunRestoreDatabase);
  RegisterAction(QStringLiteral("压缩数据库"), RunCompactDatabase);
  RegisterAction(QStringLiteral("修复数据库"), RunRepairDatabase);
  RegisterAction(QStringLiteral("迁移到服务器"), RunMoveToServer);
}
