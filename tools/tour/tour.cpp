// Screenshot tour: runs the program's screens offscreen against a throw-away
// program directory with sample data and saves each one as a PNG.
// Usage: tour [output folder] [--hold SECONDS]   (default ./tour)
// --hold keeps the main window on screen for a while, for a screenshot of a
// real display.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/ui/registerscreens.h"
#include "core/session.h"
#include "data/database.h"
#include "data/messages.h"
#include "receipts/amounts.h"
#include "shell/ui/mainwindow.h"
#include "tour/screensize.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {
// Runs a nested event loop for ms milliseconds so pending layout and paint events are handled
// before a grab.
void settle(int ms = 300) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Copies only files, keeping each one's path relative to from and creating the folders it needs;
// folders without files are not copied.
void copyTree(const QString &from, const QString &to) {
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}

// Grabs the widget into dir/name.png and reports saved or FAILED on stderr.
bool save(QWidget *w, const QString &dir, const QString &name) {
  const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  const bool ok = w->grab().save(file);
  std::fprintf(stderr, "%s %s\n", ok ? "saved" : "FAILED", qPrintable(file));
  return ok;
}

// A few rooms, customers and receipts, written with bound values.
void insertSampleData() {
  // All sample rows are written in one transaction, committed at the end.
  Transaction t;
  const QVariantList rooms[] = {{"101", "101 标准间", "101BZJ", "2", "间", 168.0},
                                {"102", "102 大床房", "102DCF", "2", "间", 198.0},
                                {"201", "201 豪华套房", "201HHTF", "3", "间", 368.0}};
  // Each row gets a fresh key from NextKey in front of its listed values.
  for (const QVariantList &r : rooms)
    ExecSql("insert into aa_goods(goodsid,tablecode,name,namecode,floors,unit_name,price)values(?,?,?,?,?,?,?)",
            QVariantList{NextKey("aa_goods")} + r);
  const QVariantList customers[] = {{"KH001", "张三", "ZS", "张三", "13800000001", "杭州市西湖区"},
                                    {"KH002", "李四商贸有限公司", "LSSMYXGS", "李四", "13900000002", "苏州市姑苏区"}};
  for (const QVariantList &c : customers)
    ExecSql("insert into aa_company(companyid,tablecode,name,namecode,linkman,phone,adr)values(?,?,?,?,?,?,?)",
            QVariantList{NextKey("aa_company")} + c);
  // Receipts of today, two days ago and eleven days ago, so that every range
  // of the receipt query shows something.
  struct Receipt {
    int daysAgo;
    const char *customer, *room;
    double qty, price;
  };
  const Receipt receipts[] = {
      {11, "张三", "101", 2, 168}, {2, "李四商贸有限公司", "201", 1, 368}, {0, "张三", "102", 2, 198}};
  int n = 0;
  for (const Receipt &r : receipts) {
    const QDate day = QDate::currentDate().addDays(-r.daysAgo);
    const QString date = day.toString("yyyy-MM-dd");
    // The counter runs 1, 2, 3 across receipts and is padded to four digits, so the second receipt
    // gets SJ, its date, then 0002.
    const QString code = "SJ" + day.toString("yyyyMMdd") + QString::number(++n).rightJustified(4, '0');
    const qint64 saleid = NextKey("ss_sale");
    // Quantity times price, e.g. 2 x 168 = 336; the check-out date lies qty days after the
    // check-in date.
    const double amt = r.qty * r.price;
    ExecSql(
        "insert into ss_sale(saleid,billdate,billcode,opname,companyname,skfsname,amt,totalamt,factamt,cnamt)"
        "values(?,?,?,?,?,?,?,?,?,?)",
        {saleid, date, code, CurrentSession().operatorName, r.customer, "现金", amt, amt, amt, AmtToCN(amt)});
    ExecSql(
        "insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,amt,"
        "totalamt,factamt)values(?,?,?,?,?,?,?,?,?,?,?)",
        {NextKey("ss_saledetail"), saleid, r.room, date + " 14:00:00",
         day.addDays(int(r.qty)).toString("yyyy-MM-dd") + " 12:00:00", r.qty, "间", r.price, amt, amt, amt});
  }
  t.Commit();
}

void loginAsAdministrator() {
  // Takes the first staff member by staffid whose type contains the administrator text; when none
  // matches, the session keeps its earlier values but is still marked logged in.
  QSqlQuery q = ExecSql("select name,type,idlemin from aa_staff where type like ? order by staffid", {"%管理员%"});
  if (q.next()) {
    CurrentSession().operatorName = q.value(0).toString();
    CurrentSession().operatorType = q.value(1).toString();
    CurrentSession().idleMinutes = q.value(2).toInt();
  }
  CurrentSession().loggedIn = true;
}
}  // namespace

int main(int argc, char **argv) {
  // --screen WxH: an offscreen display of that size (the main window is
  // shown maximised on it).
  QTemporaryDir screenConfig;
  QSize screen;
  // i + 1 < argc means a --screen without a value is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (qstrcmp(argv[i], "--screen") == 0) screen = ParseScreenSize(QString::fromLocal8Bit(argv[i + 1]));
  // Falls back to the offscreen platform unless a platform was already chosen in the environment.
  if (screen.isValid())
    UseOffscreenScreen(screen, screenConfig.path());
  else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const int screenArg = args.indexOf(QStringLiteral("--screen"));
  // Drops --screen and its value so the output folder stays the first argument; qMin keeps a
  // trailing flag without a value from running past the end.
  if (screenArg >= 0) args.remove(screenArg, qMin(2, args.size() - screenArg));
  int holdSeconds = 0;
  const int hold = args.indexOf(QStringLiteral("--hold"));
  if (hold >= 0) {
    // A missing or non-numeric value gives 0, which means no hold.
    holdSeconds = args.value(hold + 1).toInt();
    args.remove(hold, qMin(2, args.size() - hold));
  }
  // Defaults to a tour folder under the current directory.
  const QString out = QDir(args.value(0, QStringLiteral("tour"))).absolutePath();
  QDir().mkpath(out);

  // The program directory is temporary and removed when main returns, so the sample data never
  // reaches a real program folder.
  QTemporaryDir programDir;
  CurrentSession().appPath = programDir.path();
  copyTree(QStringLiteral(DIST_DIR), CurrentSession().appPath);
  // Created explicitly since copyTree copies only files.
  for (const char *sub : {"Print", "Print_bak", "自动备份数据"})
    QDir(CurrentSession().appPath).mkpath(QString::fromUtf8(sub));
  QString error;
  if (!TheDatabase().Open(DataFilePath(), &error)) {
    std::fprintf(stderr, "cannot open the data file: %s\n", qPrintable(error));
    return 1;
  }
  // Nobody answers message boxes here: note them and take the default.
  SetMessageHandler([](MsgKind kind, const QString &, const QString &text) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    // Yes-or-no questions are answered Yes, every other message Ok.
    return kind == MsgKind::YesNo || kind == MsgKind::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
  });
  SetBusyHintHandler([](bool, const QString &) {});
  // Logs in before inserting samples, since the receipts take the operator name from the session.
  loginAsAdministrator();
  insertSampleData();
  RegisterAllScreens();
  RegisterAllTourShots();

  int failures = 0;
  auto *main = new MainWindow;
  if (screen.isValid()) {
    main->showMaximized();
  } else {
    main->resize(1280, 800);
    main->show();
  }
  settle(500);
  if (!save(main, out, QStringLiteral("01_main"))) ++failures;
  if (holdSeconds > 0) settle(holdSeconds * 1000);
  // The drop-down menus of the main menu.
  int menuNo = 0;
  for (QAction *top : main->menuBar()->actions()) {
    QMenu *menu = top->menu();
    if (!menu) continue;
    // The menus are never shown, so they are polished and sized here to grab at full size.
    menu->ensurePolished();
    menu->adjustSize();
    if (!save(menu, out, QStringLiteral("01_menu_%1").arg(++menuNo))) ++failures;
  }
  // With a few lists open the tab strip shows its close button.
  int opened = 0;
  for (const char *caption : {"单据查询", "房间目录", "客户目录"}) {
    // Runs only the captions FindChild finds.
    if (!FindChild(QString::fromUtf8(caption))) continue;
    main->RunCommand(QString::fromUtf8(caption));
    ++opened;
  }
  if (opened > 0) {
    settle(500);
    if (!save(main, out, QStringLiteral("01_main_tabs"))) ++failures;
  }

  for (const TourShot &shot : TourShots()) {
    // A missing factory or a null widget counts as a failure and the loop goes on to the next
    // shot.
    QWidget *w = shot.make ? shot.make() : nullptr;
    if (!w) {
      std::fprintf(stderr, "FAILED %s: nothing to show\n", qPrintable(shot.name));
      ++failures;
      continue;
    }
    w->show();
    settle();
    if (!save(w, out, shot.name)) ++failures;
    // Each widget is closed and deleted before the next is made, so only one shot is on screen at
    // a time.
    w->close();
    delete w;
  }
  delete main;  // no exit question, no backup
  TheDatabase().Close();
  // Exits with 1 when any grab or factory failed.
  return failures == 0 ? 0 : 1;
}
