#include "admin/personalsettings.h"

#include "core/session.h"
#include "data/database.h"

int NormaliseIdleMinutes(const QString &text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v >= 0 ? v : 0;
}

bool SavePersonalSettings(int idlemin, bool printpreview, bool defaultprint) {
  if (!ExecUpdate(QStringLiteral("aa_staff"), QStringLiteral("idlemin=?,printpreview=?,defaultprint=?"),
                  QStringLiteral("name=?"),
                  {idlemin, YesNo(printpreview), YesNo(defaultprint), CurrentSession().operatorName}))
    return false;
  CurrentSession().idleMinutes = idlemin;
  CurrentSession().printPreview = printpreview;
  CurrentSession().printAfterSave = defaultprint;
  return true;
}
