// Every screen fits a small display: run once per screen size (1024 × 768
// and 1366 × 768), the main window maximised keeps its status panels side by
// side with their texts whole, every MDI child opens inside the main window's
// client area, and every dialog of the tour fits the available screen area.
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <numeric>

#include "app/ui/registerscreens.h"
#include "core/commandtable.h"
#include "shell/statuspanels.h"
#include "shell/ui/mainwindow.h"
#include "support/testenv.h"
#include "tour/querytoursample.h"
#include "tour/screensize.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"

namespace {
// Each size runs in its own child process started by main.
const QStringList kScreenSizes = {QStringLiteral("1024x768"), QStringLiteral("1366x768")};

// Formats a rect for failure messages, e.g. "0,0 1024x768".
QString sizeText(const QRect &r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

class TestScreenGeometry : public QObject {
  Q_OBJECT
 public:
  // The expected screen size, checked against the offscreen primary screen in initTestCase.
  explicit TestScreenGeometry(const QSize &size) : size_(size) {}

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), size_);
    SetBusyHintHandler([](bool, const QString &) {});
    // Registering every screen and tour shot lets the command table's children and TourShots()
    // build real widgets.
    RegisterAllScreens();
    RegisterAllTourShots();
  }

  // Shares 0.5/0.25/0.25 plus a fixed 50 for the last panel. With 450 available, 400 is split
  // 200/100/100. If panel 1 needs 180, it takes 80 from panel 0, which needs only 10, leaving 120.
  // A need of 150 in panel 2 is covered from panel 0, whose spare of 190 is the largest, leaving
  // 150. When every need is 200, none can lend. With 30 available, everything goes to the last
  // panel.
  void panelWidthsShareAndLend_data() {
    QTest::addColumn<QVector<int>>("needed");
    QTest::addColumn<int>("available");
    QTest::addColumn<QVector<int>>("widths");
    QTest::newRow("shares") << QVector<int>{10, 10, 0} << 450 << QVector<int>{200, 100, 100, 50};
    QTest::newRow("short panel borrows") << QVector<int>{10, 180, 0} << 450 << QVector<int>{120, 180, 100, 50};
    QTest::newRow("from the largest spare") << QVector<int>{10, 10, 150} << 450 << QVector<int>{150, 100, 150, 50};
    QTest::newRow("nobody can lend") << QVector<int>{200, 200, 200} << 450 << QVector<int>{200, 100, 100, 50};
    QTest::newRow("tiny bar") << QVector<int>{10, 10, 10} << 30 << QVector<int>{0, 0, 0, 30};
  }
  void panelWidthsShareAndLend() {
    QFETCH(QVector<int>, needed);
    QFETCH(int, available);
    QFETCH(QVector<int>, widths);
    const QVector<int> got = StatusPanelWidths({0.5, 0.25, 0.25}, needed, 50, available);
    QCOMPARE(got, widths);
    // Whatever the lending, the widths never add up to more than the bar can hold.
    QVERIFY(std::accumulate(got.begin(), got.end(), 0) <= available);
  }

  void mainWindowAndItsChildrenFit() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    // The available area excludes reserved areas such as a taskbar, so it may be smaller than the
    // screen size.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    auto *w = new MainWindow;
    w->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The short wait lets the layout settle after maximising, before geometry is read.
    QTest::qWait(50);
    // Maximised: the window itself fills the available area (its frame may
    // reach past the edges, as a maximised frame does).
    QVERIFY2(available.contains(w->geometry()), qPrintable(sizeText(w->geometry())));
    // Within 8 px of the full available width counts as filling it.
    QVERIFY(w->width() >= available.width() - 8);

    // The status panels stand side by side within the bar, the date and the
    // operator shown whole.
    QStatusBar *bar = w->statusBar();
    QList<QLabel *> panels;
    for (int i = 0; i < 8; ++i) panels << bar->findChild<QLabel *>(QStringLiteral("Panel%1").arg(i));
    for (int i = 0; i < 8; ++i) {
      QVERIFY(panels[i]);
      const QRect g = panels[i]->geometry();
      QVERIFY2(g.right() < bar->width(), qPrintable(QStringLiteral("panel %1 at %2").arg(i).arg(sizeText(g))));
      if (i > 0)
        QVERIFY2(panels[i - 1]->geometry().right() < g.left(), qPrintable(QStringLiteral("panel %1 overlaps").arg(i)));
    }
    // Panels 4, 5 and 6 hold the date, the operator and the type. Their text must fit inside the
    // contents rect without being cut.
    for (int i : {4, 5, 6}) {
      const QLabel *p = panels[i];
      QVERIFY2(p->contentsRect().width() >= p->fontMetrics().horizontalAdvance(p->text()),
               qPrintable(QStringLiteral("panel %1 cuts \"%2\"").arg(i).arg(p->text())));
    }

    // Every MDI child of the command table opens inside the client area.
    const QSize client = w->MdiArea()->viewport()->size();
    for (const CommandDef &c : CommandTable()) {
      // Skips commands that are not MDI children and captions with no registered factory.
      if (c.kind != CommandKind::Child || !FindChild(c.caption)) continue;
      w->RunCommand(c.caption);
      QMdiSubWindow *child = w->FindChildWindow(c.caption);
      QVERIFY2(child, qPrintable(c.caption));
      QVERIFY2(child->widget()->minimumSize().width() <= client.width() &&
                   child->widget()->minimumSize().height() <= client.height(),
               qPrintable(QStringLiteral("%1 needs %2x%3, the client area is %4x%5")
                              .arg(c.caption)
                              .arg(child->widget()->minimumWidth())
                              .arg(child->widget()->minimumHeight())
                              .arg(client.width())
                              .arg(client.height())));
    }
    // Deleted directly rather than closed, so no exit question or backup runs.
    delete w;
  }

  void everyDialogOfTheTourFits() {
    TestAppDir dir;
    dir.loginAsAdmin();
    MessageRecorder rec;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList tooLarge;
    // Collects every oversized shot, so one failure message lists them all.
    for (const TourShot &shot : TourShots()) {
      // Shots without a factory, or whose factory returns null, are skipped.
      QWidget *w = shot.make ? shot.make() : nullptr;
      if (!w) continue;
      w->show();
      QTest::qWait(20);
      // Top-level windows are judged by their set minimum size; embedded widgets also by their
      // minimumSizeHint.
      const QSize minimum = w->minimumSize().expandedTo(w->isWindow() ? QSize() : w->minimumSizeHint());
      const bool dialog = qobject_cast<QDialog *>(w) != nullptr;
      const QSize frame = w->frameGeometry().size();
      // An oversized minimum is reported first. Otherwise dialogs are also checked by their opened
      // frame size, title bar included.
      if (minimum.width() > available.width() || minimum.height() > available.height())
        tooLarge << QStringLiteral("%1 needs at least %2x%3").arg(shot.name).arg(minimum.width()).arg(minimum.height());
      else if (dialog && (frame.width() > available.width() || frame.height() > available.height()))
        tooLarge << QStringLiteral("%1 opens at %2x%3").arg(shot.name).arg(frame.width()).arg(frame.height());
      w->close();
      delete w;
    }
    QVERIFY2(tooLarge.isEmpty(), qPrintable(tooLarge.join(QStringLiteral("; "))));
  }

 private:
  QSize size_;
};

// Without --screen the program runs itself once per screen size.
int main(int argc, char **argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const int at = args.indexOf(QStringLiteral("--screen"));
  // Parent run: starts this same program once per size with "--screen <size>", passing on the rest
  // of the arguments after the program path. Children's output goes straight to this console.
  if (at < 0) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const QString &size : kScreenSizes) {
      QProcess child;
      child.setProcessChannelMode(QProcess::ForwardedChannels);
      child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--screen"), size} + args.mid(1));
      // Waits with no timeout. A child that fails to start, crashes or exits non-zero adds one, so
      // the return value is the number of failed sizes.
      if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) ++failed;
    }
    return failed;
  }
  // A missing value after --screen gives an empty string, which must parse as invalid and end the
  // run with 2.
  const QSize size = ParseScreenSize(args.value(at + 1));
  if (!size.isValid()) return 2;
  // Drops --screen and its value so QTest::qExec does not see an option it doesn't know.
  args.remove(at, 2);
  // The temporary directory stays alive until main returns, so whatever UseOffscreenScreen puts
  // there lasts the whole run. It is set up before QApplication is constructed.
  QTemporaryDir config;
  if (!UseOffscreenScreen(size, config.path())) return 2;
  QApplication app(argc, argv);
  // A fixed 96 DPI keeps font metrics, and so panel and text widths, independent of the host.
  app.setAttribute(Qt::AA_Use96Dpi, true);
  TestScreenGeometry tc(size);
  return QTest::qExec(&tc, args);
}

#include "tst_screengeometry.moc"
