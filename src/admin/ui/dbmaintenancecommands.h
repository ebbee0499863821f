#pragma once
// The five database maintenance commands of the 系统 menu: questions, file
// dialogs, busy hint and result messages around admin/dbmaintenance.h and
// admin/dbrepair.h. Each returns true when the data changed.
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

bool RunClearDatabase(QWidget *parent);
bool RunBackupDatabase(QWidget *parent);
// On success the program ends (EndProgram) after the message.
bool RunRestoreDatabase(QWidget *parent);
bool RunCompactDatabase(QWidget *parent);
bool RunRepairDatabase(QWidget *parent);
// Copies a data file into the (empty) server database config.ini names.
bool RunMoveToServer(QWidget *parent);

// The backup (save) or restore (open) dialog: filter "*.bak", proposing
// `suggested` when saving; an open dialog with a proposal (the data file to
// move to a server) shows data files too.
QFileDialog *NewBackupFileDialog(QWidget *parent, bool forSaving, const QString &suggested);

// Asks for the backup or restore file; empty when cancelled. Tests replace
// it. Returns the previous chooser.
using BackupFileChooser = std::function<QString(QWidget *parent, bool forSaving, const QString &suggested)>;
BackupFileChooser SetBackupFileChooser(BackupFileChooser chooser);
