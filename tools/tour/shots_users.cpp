// Tour screens of the users area.
#include <QDate>

#include "admin/ui/changepassworddialog.h"
#include "admin/ui/releasehistorywindow.h"
#include "admin/ui/systemlogwindow.h"
#include "core/session.h"
#include "data/database.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {
// A few log lines of today for the tour's system log.
void addTourLogLines() {
  try {
    // Each code is SJ, then today's date as yyyyMMdd, then -0001 or -0002.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString first = QStringLiteral("SJ") + day + QStringLiteral("-0001");
    const QString second = QStringLiteral("SJ") + day + QStringLiteral("-0002");
    const QString &op = CurrentSession().operatorName;
    Transaction t;
    // Three entries for the first code and one for the second, all under the current operator.
    WriteLog(op, QStringLiteral("【新增】单据"), first, 1, 1);
    WriteLog(op, QStringLiteral("【打印】单据"), first, 1, 1);
    WriteLog(op, QStringLiteral("【修改】单据"), first, 1, 1);
    WriteLog(op, QStringLiteral("【新增】单据"), second, 2, 1);
    t.Commit();
  } catch (const DbError &) {
  }
}
}  // namespace

void RegisterUsersTourShots() {
  RegisterTourShot(QStringLiteral("66_change_password"), []() -> QWidget * { return new ChangePasswordDialog; });

  RegisterTourShot(QStringLiteral("67_system_log"), []() -> QWidget * {
    addTourLogLines();
    auto *form = new SystemLogWindow;
    form->resize(1000, 600);
    // Loads after the lines were written, so today's view includes them.
    form->loadToday();
    return form;
  });

  RegisterTourShot(QStringLiteral("68_release_history"), []() -> QWidget * {
    auto *form = new ReleaseHistoryWindow;
    form->resize(1000, 600);
    return form;
  });
}
