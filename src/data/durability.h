#pragma once
// How every connection to the data file commits. The rollback journal with
// synchronous=EXTRA: the journal is synced, the file is synced, and the folder
// is synced after the journal is deleted, so a receipt whose number was shown
// to the operator survives a power cut. WAL is not used because the data file
// may live on a shared network folder, where WAL's shared memory does not work,
// and because a single file keeps backups, restore and repair simple.
#include <QSqlDatabase>
#include <QString>

// Sets the journal mode and sync level on an open connection. False with the
// database's message when the file refuses them. Reads the file (the journal
// mode lives in it), so it waits for a lock held by another connection.
bool ApplyDurableCommits(QSqlDatabase db, QString *error = nullptr);

// Only the sync level, which touches no file: for further connections to a
// file the shared connection has already set up.
void ApplyCommitSync(QSqlDatabase db);
