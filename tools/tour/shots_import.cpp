// Tour screens of the import area.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include "core/session.h"
#include "masterdata/ui/importwizard.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// A small rooms sheet in the program directory for the tour.
QString SampleRoomsFile() {
  // The sheet is rewritten on every call. Room 503 has the non-numeric price "abc" and room 501
  // appears twice. The path is returned even when the file cannot be opened.
  const QString path = AppFile(QStringLiteral("导入示例.csv"));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly))
    f.write(QStringLiteral("房号,名称,类别,楼层,单位,单价,备注\r\n"
                           "501,标准间,标准间,5楼,间/天,168,\r\n"
                           "502,豪华大床房,,5楼,间/天,268,含早餐\r\n"
                           "503,钟点房,,5楼,小时,abc,\r\n"
                           "501,标准间,,5楼,间/天,168,\r\n")
                .toUtf8());
  return path;
}

// Step 1 is the wizard right after the file is chosen. Each further step clicks BitBtn2 once, so
// step 3 clicks it twice.
ImportWizard *WizardAtStep(int step) {
  auto *wizard = new ImportWizard(0);
  wizard->ChooseFile(SampleRoomsFile());
  for (int s = 1; s < step; ++s) wizard->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
  QElapsedTimer clock;
  clock.start();
  while (wizard->IsImporting() && clock.elapsed() < 10000) QApplication::processEvents();
  return wizard;
}
}  // namespace

void RegisterImportTourShots() {
  RegisterTourShot(QStringLiteral("55_import_step1"), [] { return WizardAtStep(1); });

  RegisterTourShot(QStringLiteral("55_import_step2"), [] { return WizardAtStep(2); });

  RegisterTourShot(QStringLiteral("55_import_step3"), [] { return WizardAtStep(3); });
}
