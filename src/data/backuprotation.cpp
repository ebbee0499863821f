/*
 * Deletes dated automatic backups that the rotation no longer keeps, and removes temporary files
 * left by interrupted runs. PruneAutoBackups reads the dates from the file names,
 * BackupDaysToPrune decides from the dates alone, and each file to delete is found by rebuilding
 * its name from its date. RemoveLeftoverFiles scans two folders: the backup folder and the folder
 * holding the data file.
 */
#include "data/backuprotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "data/verifiedbackup.h"

namespace {
const QRegularExpression &autoBackupName() {
  // Digits only; an impossible date such as 2023-02-30 passes here and is dropped later because
  // QDate::fromString gives an invalid date.
  static const QRegularExpression re(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})_data\\.bak$"));
  return re;
}
}  // namespace

QList<QDate> BackupDaysToPrune(QList<QDate> days, const BackupRotation &rotation) {
  // Sorting newest first lets std::unique drop duplicate dates, which are then adjacent.
  std::sort(days.begin(), days.end(), std::greater<QDate>());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  QSet<QDate> keep;
  QSet<qint64> weeks, months;
  for (int i = 0; i < days.size(); ++i) {
    const QDate d = days.at(i);
    if (i < rotation.days) keep.insert(d);
    int weekYear = 0;
    // The key uses the ISO week-numbering year, so 31 December can fall in week 1 of the next
    // year.
    const int week = d.weekNumber(&weekYear);
    // Newest first, so the first day seen of a week or month is its newest.
    if (weeks.size() < rotation.weeks && !weeks.contains(weekYear * 100LL + week)) {
      weeks.insert(weekYear * 100LL + week);
      keep.insert(d);
    }
    if (months.size() < rotation.months && !months.contains(d.year() * 100LL + d.month())) {
      months.insert(d.year() * 100LL + d.month());
      keep.insert(d);
    }
  }
  QList<QDate> prune;
  for (const QDate &d : days)
    if (!keep.contains(d)) prune.prepend(d);
  return prune;
}

QStringList PruneAutoBackups(const QString &folder, const BackupRotation &rotation) {
  QList<QDate> days;
  for (const QString &name : QDir(folder).entryList(QDir::Files)) {
    const auto m = autoBackupName().match(name);
    const QDate d = m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")) : QDate();
    if (d.isValid()) days << d;
  }
  QStringList removed;
  for (const QDate &d : BackupDaysToPrune(days, rotation)) {
    const QString name = d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_data.bak");
    // Only names whose removal succeeded are reported; a file that can't be removed is skipped
    // silently.
    if (QFile::remove(QDir(folder).filePath(name))) removed << name;
  }
  return removed;
}

QStringList RemoveLeftoverFiles(const QString &backupFolder, const QString &dataFile) {
  QStringList removed;
  // Hidden is needed because some temporary names start with a dot.
  for (const QString &name : QDir(backupFolder).entryList(QDir::Files | QDir::Hidden))
    if (IsBackupLeftover(name) && QFile::remove(QDir(backupFolder).filePath(name))) removed << name;
  // Beside the data file: a restore or repair candidate, a put-back copy, a
  // half-created first file, and their journals.
  const QFileInfo data(dataFile);
  // Escaping makes dots in the data file name match literally.
  const QString base = QRegularExpression::escape(data.fileName());
  const QRegularExpression swapTemp(QStringLiteral("^%1\\.(restore|putback|repair)\\.tmp(-journal)?$|"
                                                   "^%1\\.[0-9a-f]{12}\\.creating(-journal)?$|"
                                                   "^\\.write-probe-[0-9a-f]{12}$")
                                        .arg(base));
  for (const QString &name : QDir(data.absolutePath()).entryList(QDir::Files | QDir::Hidden))
    if (swapTemp.match(name).hasMatch() && QFile::remove(QDir(data.absolutePath()).filePath(name))) removed << name;
  return removed;
}
