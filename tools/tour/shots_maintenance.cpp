// Tour screens of the maintenance area.
#include <QFileDialog>

#include "admin/dbmaintenance.h"
#include "admin/ui/dbmaintenancecommands.h"
#include "core/session.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

void RegisterMaintenanceTourShots() {
  RegisterTourShot(QStringLiteral("66_backup_dialog"), []() -> QWidget * {
    // The suggested backup name is placed in the program directory.
    QFileDialog *dialog = NewBackupFileDialog(nullptr, true, AppFile(SuggestedBackupName()));
    // DontUseNativeDialog makes the dialog a Qt widget, drawn like any other window.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
  });
}
