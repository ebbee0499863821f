#include "data/dataupgrade.h"

#include <QSqlError>

#include "data/seeddata.h"

bool UpgradeDataFile(QSqlDatabase db, QStringList *notes, QString *error) {
  if (!db.transaction()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  QStringList restored;
  if (!RestoreMissingFirstRows(db, &restored, error)) {
    db.rollback();
    return false;
  }
  if (!db.commit()) {
    if (error) *error = db.lastError().text();
    db.rollback();
    return false;
  }
  if (notes && !restored.isEmpty())
    notes->append(QStringLiteral("数据文件缺少的初始设置已恢复：") + restored.join(QStringLiteral("、")));
  return true;
}
