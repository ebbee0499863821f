// Tour screens of the smalllists area.
#include <QTreeWidget>

#include "data/database.h"
#include "masterdata/namecode.h"
#include "masterdata/smalllist.h"
#include "masterdata/ui/smalllistview.h"
#include "masterdata/ui/smalllistwindow.h"
#include "masterdata/ui/stafflistwindow.h"
#include "support/controlnamed.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// A few units and a second staff member for the tour, when still missing.
void EnsureSampleRows() {
  // A DbError stops the seeding quietly; the screens then show whatever rows already exist.
  try {
    // Units are added only to an empty table, each with a name code built from its name.
    if (QueryValue(QStringLiteral("select count(*) from aa_unit")).toLongLong() == 0) {
      for (const char *name : {"间", "天", "晚", "钟点", "床位"}) {
        const QString n = QString::fromUtf8(name);
        SaveSmallListRow(UnitKind(), false, {}, n, MakeNameCode(n));
      }
    }
    // Adds the extra staff member only while fewer than two exist, so repeated shots add it once.
    if (QueryValue(QStringLiteral("select count(*) from aa_staff")).toLongLong() < 2) {
      StaffRow r;
      r.name = QStringLiteral("张会计");
      r.namecode = MakeNameCode(r.name);
      r.type = QStringLiteral("会计/收款人");
      r.loginflag = true;
      SaveStaff(false, {}, r);
    }
  } catch (const DbError &) {
  }
}
}  // namespace

void RegisterSmallListsTourShots() {
  RegisterTourShot(QStringLiteral("54_unit_list"), []() -> QWidget * {
    EnsureSampleRows();
    auto *form = new UnitListWindow;
    form->show();  // loads the list
    return form;
  });

  RegisterTourShot(QStringLiteral("54_unit_edit"), []() -> QWidget * {
    EnsureSampleRows();
    auto *form = new UnitListWindow;
    // Reload fills the list without showing the window; the dialog works on that list view.
    form->Reload();
    auto *dialog = new UnitEditDialog(ControlNamed<QTreeWidget>(form, "ListView1"), true);
    // The hidden list window lives only as long as the dialog and is deleted after it.
    QObject::connect(dialog, &QObject::destroyed, form, &QObject::deleteLater);
    return dialog;
  });

  RegisterTourShot(QStringLiteral("54_staff_list"), []() -> QWidget * {
    EnsureSampleRows();
    auto *form = new StaffListWindow;
    form->resize(800, 500);
    form->show();
    return form;
  });

  RegisterTourShot(QStringLiteral("54_staff_edit"), []() -> QWidget * {
    EnsureSampleRows();
    auto *form = new StaffListWindow;
    form->Reload();
    auto *dialog = new StaffEditDialog(ControlNamed<QTreeWidget>(form, "ListView1"), true);
    QObject::connect(dialog, &QObject::destroyed, form, &QObject::deleteLater);
    return dialog;
  });
}
