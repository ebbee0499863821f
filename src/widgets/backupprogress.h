#pragma once
// A backup runs on a worker thread while a modal progress window shows how
// far it is; the program's windows keep repainting meanwhile.
#include <QString>
#include <functional>

#include "data/verifiedbackup.h"

class QWidget;

// Runs `work` on a worker thread and waits for it with a modal progress
// window (objectName "BackupProgress") showing `text`. Returns work's result.
bool RunWithBackupProgress(QWidget *parent, const QString &text,
                           const std::function<bool(const BackupProgress &progress)> &work);
