// Tour screens of the admin area.
#include <QLabel>
#include <QProgressBar>

#include "admin/ui/about.h"
#include "admin/ui/companydialog.h"
#include "admin/ui/myconfigdialog.h"
#include "data/progresshook.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"
#include "widgets/datetimeselect.h"
#include "widgets/importprocess.h"
#include "widgets/myhint.h"

void RegisterAdminTourShots() {
  RegisterTourShot(QStringLiteral("60_company"), []() -> QWidget * {
    auto *w = new TFrm_Company;
    w->OpenedFromMenu = true;
    return w;
  });

  RegisterTourShot(QStringLiteral("61_myconfig"), []() -> QWidget * { return new TForm_XT_MyConfig; });

  RegisterTourShot(QStringLiteral("62_datetime_select"),
                   []() -> QWidget * { return new TForm_XT_DateTime_Select1(1); });

  RegisterTourShot(QStringLiteral("63_busy_hint"), []() -> QWidget * { return new TForm_XT_MyHint; });

  RegisterTourShot(QStringLiteral("64_progress"), []() -> QWidget * {
    auto *w = new TForm_Importprocess;
    w->ProgressBar1->setRange(0, 10);
    w->ProgressBar1->setValue(4);
    return w;
  });

  RegisterTourShot(QStringLiteral("65_about"), []() -> QWidget * { return new TFrm_About; });
}
