/*
 * Turns typed idle minutes into a count and stores the operator's own settings in one transaction;
 * the session copies change only after the commit succeeded.
 */
#include "admin/personalsettings.h"

#include "core/session.h"
#include "data/database.h"
#include "masterdata/staffstore.h"

int NormaliseIdleMinutes(const QString &text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // " 15" gives 15; "-3", "1.5" or "abc" give 0.
  return ok && v >= 0 ? v : 0;
}

bool SavePersonalSettings(int idlemin, bool printpreview, bool defaultprint) {
  try {
    Transaction t;
    StoreOwnSettings(DbConnection(), CurrentSession().operatorName, idlemin, printpreview, defaultprint);
    if (!t.Commit()) return false;
  } catch (const DbError &) {
    return false;
  }
  CurrentSession().idleMinutes = idlemin;
  CurrentSession().printPreview = printpreview;
  CurrentSession().printAfterSave = defaultprint;
  return true;
}
