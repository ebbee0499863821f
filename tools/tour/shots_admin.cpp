// Tour screens of the admin area.
#include <QLabel>
#include <QProgressBar>

#include "admin/ui/aboutdialog.h"
#include "admin/ui/companydialog.h"
#include "admin/ui/personalsettingsdialog.h"
#include "data/progresshook.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/batchprogresswindow.h"
#include "widgets/busyhint.h"
#include "widgets/busyhintwindow.h"
#include "widgets/commandregistry.h"
#include "widgets/datetimepickerdialog.h"

// Every factory builds a new widget without a parent each time it is called.
void RegisterAdminTourShots() {
  RegisterTourShot(QStringLiteral("60_company"), []() -> QWidget * {
    auto *w = new CompanyDialog;
    w->OpenedFromMenu = true;
    return w;
  });

  RegisterTourShot(QStringLiteral("61_myconfig"), []() -> QWidget * { return new PersonalSettingsDialog; });

  RegisterTourShot(QStringLiteral("62_datetime_select"), []() -> QWidget * { return new DateTimePickerDialog(1); });

  RegisterTourShot(QStringLiteral("63_busy_hint"), []() -> QWidget * { return new BusyHintWindow; });

  RegisterTourShot(QStringLiteral("64_progress"), []() -> QWidget * {
    auto *w = new BatchProgressWindow;
    // The window must contain a QProgressBar named ProgressBar1. A range of 0 to 10 with the value
    // 4 shows the bar at 40%.
    w->findChild<QProgressBar *>("ProgressBar1")->setRange(0, 10);
    w->findChild<QProgressBar *>("ProgressBar1")->setValue(4);
    return w;
  });

  RegisterTourShot(QStringLiteral("65_about"), []() -> QWidget * { return new AboutDialog; });
}
