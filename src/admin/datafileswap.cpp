#include "admin/datafileswap.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>
#include <utility>

#include "core/session.h"
#include "data/autobackup.h"
#include "data/database.h"
#include "data/datafilewatch.h"
#include "data/dataupgrade.h"
#include "data/ownerfiles.h"
#include "data/schema.h"
#include "data/schemacheck.h"

namespace {

DataFileOpener &opener() {
  static DataFileOpener o = [](const QString &path, QString *error) {
    return TheDatabase().Open(path, error, CurrentSession().operatorName);
  };
  return o;
}

// rename() replaces an existing target in one step.
bool replaceFile(const QString &from, const QString &to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

DataFileOpener SetDataFileOpener(DataFileOpener o) { return std::exchange(opener(), std::move(o)); }

bool CheckCandidateFile(const QString &path, QString *error) {
  auto fail = [error](const QString &why) {
    if (error) *error = why;
    return false;
  };
  if (!QFileInfo(path).isFile()) return fail(QStringLiteral("文件不存在"));
  const QString conn = QStringLiteral("candidate-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QString why;
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
    db.setDatabaseName(path);
    if (!db.open()) {
      why = db.lastError().text();
    } else {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("pragma integrity_check"))) {
        why = q.lastError().text();
      } else if (!q.next() || q.value(0).toString() != QLatin1String("ok")) {
        why = QStringLiteral("文件已损坏（") + q.value(0).toString() + QStringLiteral("）");
      } else {
        q.finish();
        // Every file this program made carries its version; 0 is a file made
        // by something else that merely has the same table names.
        const int version = q.exec(QStringLiteral("pragma user_version")) && q.next() ? q.value(0).toInt() : 0;
        q.finish();
        if (version < 1) {
          why = QStringLiteral("文件没有本程序的版本标记");
        } else {
          // A current file must have everything a new file has; an older one
          // is brought up to this version first, as opening it would, and
          // then must have it too.
          QStringList notes;
          ok = CheckDataFile(db, &why) && (version < kSchemaVersion || CheckFullSchema(db, &why)) &&
               UpgradeDataFile(db, &notes, &why) && CheckFullSchema(db, &why) && HasLoginAdministrator(db, &why);
        }
      }
      q = QSqlQuery();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(conn);
  if (!ok) return fail(why.trimmed().isEmpty() ? QStringLiteral("无法读取文件") : why.trimmed());
  return true;
}

QString SafetyCopyPath(const QString &label) {
  const QString stem = AutoBackupDir() + QLatin1Char('/') +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hhmmss_")) + label;
  QString path = stem + QStringLiteral(".bak");
  for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QStringLiteral("_%1.bak").arg(n);
  return path;
}

SwapResult InstallDataFile(const QString &candidate, const QString &safetyCopy, QString *error) {
  const QString data = TheDatabase().FilePath();
  auto say = [error](const QString &why) {
    if (error) *error = why;
  };
  // Every way out: the candidate does not stay behind, and the old file is
  // open again when it is still (or again) in place.
  auto keepOld = [&](const QString &why) {
    QFile::remove(candidate);
    QString openError;
    if (opener()(data, &openError)) {
      say(why);
      return SwapResult::KeptOld;
    }
    say(why + QStringLiteral("\n数据文件未被替换，但无法重新打开：") + openError);
    return SwapResult::NotOpen;
  };

  if (data.isEmpty() || !TheDatabase().IsOpen()) {
    QFile::remove(candidate);
    say(QStringLiteral("数据库未打开"));
    return SwapResult::NotOpen;
  }
  // Other connections to the file close first and open the file in place
  // afterwards, whichever way this ends.
  const DataFileChange change;
  TheDatabase().Close();
  // A journal left beside the file would be played into the new file.
  for (const char *suffix : {"-journal", "-wal"}) {
    if (QFileInfo::exists(data + QLatin1String(suffix)))
      return keepOld(QStringLiteral("数据文件正在被使用（存在日志文件 ") + data + QLatin1String(suffix) +
                     QStringLiteral("）"));
  }
  const OwnerOnlyCreation ownerOnly;
  if (!MakeOwnerFolder(QFileInfo(safetyCopy).absolutePath()) || !QFile::copy(data, safetyCopy) ||
      !RestrictToOwner(safetyCopy)) {
    QFile::remove(safetyCopy);
    return keepOld(QStringLiteral("无法保存当前数据文件的备份：") + safetyCopy);
  }
  if (!RestrictToOwner(candidate) || !replaceFile(candidate, data))
    return keepOld(QStringLiteral("无法替换数据文件：") + data);

  QString openError;
  if (opener()(data, &openError)) return SwapResult::Installed;

  // The new file does not open: the old one goes back into place.
  const QString back = data + QStringLiteral(".putback.tmp");
  QFile::remove(back);
  if (!QFile::copy(safetyCopy, back) || !RestrictToOwner(back) || !replaceFile(back, data)) {
    QFile::remove(back);
    say(QStringLiteral("新数据文件无法打开：") + openError + QStringLiteral("\n原数据已保存在：") + safetyCopy);
    return SwapResult::NotOpen;
  }
  QString reopenError;
  if (opener()(data, &reopenError)) {
    say(QStringLiteral("新数据文件无法打开：") + openError);
    return SwapResult::KeptOld;
  }
  say(QStringLiteral("新数据文件无法打开：") + openError + QStringLiteral("\n原数据已放回，但无法重新打开：") +
      reopenError + QStringLiteral("\n原数据另存在：") + safetyCopy);
  return SwapResult::NotOpen;
}
