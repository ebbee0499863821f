// The system log: range and keyword filters, ticks, delete (checked lines,
// the current line, a refused line), export, sorting, and the release
// history's marks.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>

#include "admin/releasehistory.h"
#include "admin/syslog.h"
#include "admin/syslogmodel.h"
#include "admin/ui/releasehistorywindow.h"
#include "admin/ui/systemlogwindow.h"
#include "data/database.h"
#include "data/listexport.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"
#include "widgets/failurelistdialog.h"

namespace {
// Writes one row straight into xt_log with billid -1 and logflag 1, so tests can stage log lines
// without going through the program's logging. Ids are given explicitly so that expectations can
// be compared by logid. The bill number defaults to empty, which is how lines without a bill are
// made.
void addLine(qint64 id, const QString &op, const QString &date, const QString &content, const QString &bill = {}) {
  ExecSql("insert into xt_log(logid,opname,opdate,opcontent,billcode,billid,logflag)values(?,?,?,?,?,?,?)",
          {id, op, date, content, bill, -1, 1});
}

// Keeps the order in which LoadSysLog returned the rows, so each comparison checks the sort order
// as well as which lines are present.
QList<qint64> ids(const QList<SysLogRow> &rows) {
  QList<qint64> r;
  for (const SysLogRow &row : rows) r << row.logId;
  return r;
}

// Reads the window's model row by row, so the result reflects what the list currently shows after
// filtering and sorting, not what the table holds.
QList<qint64> listed(const SystemLogWindow &form) {
  QList<qint64> r;
  for (int i = 0; i < form.Model()->rowCount(); ++i) r << form.Model()->Line(i).logId;
  return r;
}

// Reads the table itself, newest id first, independent of the window. After a delete this shows
// whether the rows are gone from the database and not just from the list.
QList<qint64> stored() {
  QList<qint64> r;
  QSqlQuery q = ExecSql("select logid from xt_log order by logid desc");
  while (q.next()) r << q.value(0).toLongLong();
  return r;
}

// Goes through the model's setData with CheckStateRole, the same path a click on the check box
// takes, so the model's side effects run: spreading the tick to selected rows and updating the
// tick counter.
void tick(SystemLogWindow &form, int row) {
  form.Model()->setData(form.Model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

// setCurrentIndex does not emit activated, because Qt emits that signal only on user choice. The
// signal is emitted by hand so the window reloads as it would after a real pick.
void chooseRange(SystemLogWindow &form, int index) {
  form.findChild<QComboBox *>("ComboBox2")->setCurrentIndex(index);
  emit form.findChild<QComboBox *>("ComboBox2")->activated(index);
}

// Stamps are taken from the real clock in the stored text format so that they fall inside the
// window's "today" range. A larger secondsAgo gives an older line, which fixes the newest-first
// order the tests expect.
QString now(int secondsAgo = 0) {
  return QDateTime::currentDateTime().addSecs(-secondsAgo).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
}  // namespace

class TestSysLog : public QObject {
  Q_OBJECT
 private slots:
  // The range column is passed through SysLogRange(range): 0 lists today's lines, 1 the month's
  // lines and 2 all lines. Every expected list is ordered newest first.
  void conditions_data() {
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("today") << 0 << "" << QList<qint64>{2, 1};
    QTest::newRow("this month") << 1 << "" << QList<qint64>{3, 2, 1};
    QTest::newRow("all, newest first") << 2 << "" << QList<qint64>{8, 7, 6, 5, 4, 3, 2, 1};
    QTest::newRow("bill number") << 2 << "SJ-01" << QList<qint64>{2};
    QTest::newRow("operator, today") << 0 << "王" << QList<qint64>{1};
    QTest::newRow("event, this month") << 1 << "删除" << QList<qint64>{3};
    QTest::newRow("time") << 2 << "2025-" << QList<qint64>{5};
    QTest::newRow("percent is literal") << 2 << "50%" << QList<qint64>{6};
    QTest::newRow("underscore is literal") << 2 << "a_b" << QList<qint64>{7};
    QTest::newRow("apostrophe") << 2 << "O'B" << QList<qint64>{4};
    QTest::newRow("nothing") << 0 << "删除" << QList<qint64>{};
  }
  void conditions() {
    QFETCH(int, range);
    QFETCH(QString, keyword);
    QFETCH(QList<qint64>, expected);
    TestAppDir dir;
    const QDate today(2026, 3, 1);  // the first of the month: "today" and "this month" differ by one line
    addLine(1, "王五", "2026-03-01 08:00:00", "【新增】单据");
    // Stamped at the last second of the first day, so it still belongs to "today".
    addLine(2, "张三", "2026-03-01 23:59:59", "【打印】单据", "SJ-01");
    // Stamped on the last day of the month: inside "this month" but outside "today", so it is the
    // one line separating those two rows.
    addLine(3, "张三", "2026-03-31 10:00:00", "【删除】单据");
    // Stamped one second before the month starts, so it only appears under "all".
    addLine(4, "O'Brien", "2026-02-28 23:59:59", "登陆");
    addLine(5, "张三", "2025-03-01 09:00:00", "清空数据库");
    addLine(6, "张三", "2026-01-05 09:00:00", "折扣50%");
    addLine(7, "张三", "2026-01-06 09:00:00", "a_b");
    addLine(8, "张三", "2026-01-07 09:00:00", "axb");  // "a_b" must not match it
    QList<SysLogRow> rows;
    // An empty keyword uses the range-only condition and any other keyword uses the search
    // condition. For empty keywords the block below checks that both conditions give the same
    // lines.
    const SqlCondition c = keyword.isEmpty() ? SysLogRangeCondition(SysLogRange(range), today)
                                             : SysLogSearchCondition(keyword, SysLogRange(range), today);
    QVERIFY(LoadSysLog(c, &rows));
    QCOMPARE(ids(rows), expected);
    // The range box alone and "查询" with no keyword list the same lines.
    if (keyword.isEmpty()) {
      QVERIFY(LoadSysLog(SysLogSearchCondition({}, SysLogRange(range), today), &rows));
      QCOMPARE(ids(rows), expected);
    }
  }

  void windowShowsTodayAndFilters() {
    TestAppDir dir;
    addLine(1, "张三", now(10), "【新增】单据", "A1");
    addLine(2, "李四", now(5), "【打印】单据", "A1");
    // An old line that appears only once the range is switched to "all".
    addLine(3, "张三", "2001-01-01 08:00:00", "旧的一行", "B1");
    SystemLogWindow form;
    form.show();
    QApplication::setActiveWindow(&form);
    QCOMPARE(form.windowTitle(), QStringLiteral("系统日志"));
    QCOMPARE(form.findChild<QComboBox *>("ComboBox2")->currentText(), QStringLiteral("今日日志"));
    QCOMPARE(listed(form), (QList<qint64>{2, 1}));
    QCOMPARE(form.PanelText(0), QStringLiteral("总记录：2"));
    // The current-row panel counts from 1, so the first row shows 1.
    QCOMPARE(form.PanelText(1), QStringLiteral("当前行：1"));
    QCOMPARE(form.PanelText(2), QStringLiteral("已勾选：0"));
    QCOMPARE(form.Model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("事件"));
    QCOMPARE(form.findChild<QTableView *>("ListView1")->columnWidth(3), 300);
    // QTRY polls the event loop, because focus reaches the edit only after the window has been
    // shown and activated.
    QTRY_VERIFY(form.findChild<QLineEdit *>("Edit1")->hasFocus());

    chooseRange(form, 2);
    QCOMPARE(listed(form), (QList<qint64>{3, 2, 1}));
    QTest::keyClicks(form.findChild<QLineEdit *>("Edit1"), "B1");
    QTest::keyClick(form.findChild<QLineEdit *>("Edit1"), Qt::Key_Return);
    QCOMPARE(listed(form), QList<qint64>{3});
    // The keyword stays in the edit with the cursor after its two characters.
    QCOMPARE(form.findChild<QLineEdit *>("Edit1")->cursorPosition(), 2);
    // The range box ignores the keyword.
    chooseRange(form, 0);
    QCOMPARE(listed(form), (QList<qint64>{2, 1}));
    // F5 reloads.
    addLine(4, "王五", now(), "登陆");
    QTest::keyClick(form.findChild<QTableView *>("ListView1"), Qt::Key_F5);
    QCOMPARE(listed(form), (QList<qint64>{4, 2, 1}));
  }

  void ticksFollowTheSelection() {
    TestAppDir dir;
    for (int i = 1; i <= 5; ++i) addLine(i, "张三", now(i), QStringLiteral("行%1").arg(i));
    SystemLogWindow form;
    form.show();
    // Three rows selected: ticking one ticks all three.
    form.findChild<QTableView *>("ListView1")
        ->selectionModel()
        ->select(QItemSelection(form.Model()->index(0, 0), form.Model()->index(2, 3)),
                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Row 1 lies inside the selected rows 0 to 2, so ticking it ticks all three.
    tick(form, 1);
    QCOMPARE(form.Model()->TickedRows(), (QList<int>{0, 1, 2}));
    QCOMPARE(form.PanelText(2), QStringLiteral("已勾选：3"));
    // The popup menu's actions are found with findChild, which matches objectName, so each
    // action's objectName equals its caption.
    auto run = [&form](const QString &caption) {
      form.findChild<QMenu *>("PopupMenu1")->findChild<QAction *>(caption)->trigger();
    };
    run(QStringLiteral("全清"));
    QCOMPARE(form.PanelText(2), QStringLiteral("已勾选：0"));
    // Space toggles the current row only.
    form.findChild<QTableView *>("ListView1")->setCurrentIndex(form.Model()->index(4, 0));
    QTest::keyClick(form.findChild<QTableView *>("ListView1"), Qt::Key_Space);
    QCOMPARE(form.Model()->TickedRows(), QList<int>{4});
    QCOMPARE(form.PanelText(2), QStringLiteral("已勾选：1"));
    // Current model row 4 is shown as 5 because the panel counts from 1.
    QCOMPARE(form.PanelText(1), QStringLiteral("当前行：5"));
    // Inverting turns the single tick on row 4 into ticks on rows 0 to 3.
    run(QStringLiteral("反选"));
    QCOMPARE(form.Model()->TickedRows(), (QList<int>{0, 1, 2, 3}));
    run(QStringLiteral("全选"));
    QCOMPARE(form.PanelText(2), QStringLiteral("已勾选：5"));
  }

  void deleteThreeChecked() {
    TestAppDir dir;
    for (int i = 1; i <= 6; ++i) addLine(i, "张三", now(10 - i), QStringLiteral("行%1").arg(i));
    MessageRecorder rec;
    SystemLogWindow form;
    form.show();
    QCOMPARE(listed(form), (QList<qint64>{6, 5, 4, 3, 2, 1}));
    // Rows 0, 2 and 5 hold ids 6, 4 and 1.
    tick(form, 0);
    tick(form, 2);
    tick(form, 5);
    // Answering No to the confirmation from the menu's delete must leave all six rows in place.
    rec.answerNext(MsgAnswer::No);
    form.findChild<QMenu *>("PopupMenu1")->findChild<QAction *>(QStringLiteral("删除"))->trigger();
    QCOMPARE(rec.texts(), QStringList{"是否确定删除？"});
    QCOMPARE(stored().size(), 6);

    // Calling DeleteLines directly removes ids 6, 4 and 1 and leaves 5, 3 and 2. Afterwards the
    // ticks are cleared and the current row returns to the first line.
    form.DeleteLines();
    QCOMPARE(stored(), (QList<qint64>{5, 3, 2}));
    QCOMPARE(listed(form), (QList<qint64>{5, 3, 2}));
    QCOMPARE(form.Model()->TickCount(), 0);
    QCOMPARE(form.PanelText(0), QStringLiteral("总记录：3"));
    QCOMPARE(form.PanelText(1), QStringLiteral("当前行：1"));
    QCOMPARE(form.PanelText(2), QStringLiteral("已勾选：0"));

    // Nothing ticked: the current line goes.
    form.findChild<QTableView *>("ListView1")->setCurrentIndex(form.Model()->index(1, 0));
    form.DeleteLines();
    QCOMPARE(stored(), (QList<qint64>{5, 2}));
    QCOMPARE(listed(form), (QList<qint64>{5, 2}));
  }

  void refusedDeleteStaysAndIsListed() {
    TestAppDir dir;
    addLine(1, "张三", now(3), "行1", "K1");
    addLine(2, "张三", now(2), "行2", "K2");
    addLine(3, "张三", now(1), "行3");
    // The trigger refuses deletes of ids 2 and 3, so with every line ticked only id 1 can go.
    AddRefusingTrigger("keep_log", "xt_log", "delete", "old.logid in (2,3)");
    MessageRecorder rec;
    SystemLogWindow form;
    form.show();
    form.findChild<QMenu *>("PopupMenu1")->findChild<QAction *>(QStringLiteral("全选"))->trigger();
    QString shown;
    // DeleteLines blocks inside the failure dialog's own event loop. A zero-delay timer therefore
    // runs while that dialog is open, reads its memo and closes it with BitBtn1.
    QTimer::singleShot(0, [&shown] {
      auto *info = qobject_cast<FailureListDialog *>(QApplication::activeModalWidget());
      QVERIFY(info);
      shown = info->findChild<QPlainTextEdit *>("Memo1")->toPlainText();
      QTest::mouseClick(info->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    });
    form.DeleteLines();
    QCOMPARE(stored(), (QList<qint64>{3, 2}));
    QCOMPARE(listed(form), (QList<qint64>{3, 2}));
    // Refused lines stay listed and stay ticked.
    QCOMPARE(form.Model()->TickCount(), 2);
    // A line without a bill number is named by its time.
    const QString time3 = QueryValue("select opdate from xt_log where logid=3").toString();
    QCOMPARE(shown, QStringLiteral("K2：删除失败！\n") + time3 + QStringLiteral("：删除失败！\n"));
  }

  void exportsTheListAsShown() {
    TestAppDir dir;
    const QString firstTime = now(2);  // once: the clock may tick before the export
    addLine(1, "b张三", firstTime, "行1", "K1");
    addLine(2, "A李四", now(1), "行2", "K2");
    ExportTable exported;
    ExportOptions o;
    // The workbook writer is replaced by a function that captures the table, so no file is
    // written.
    o.writeWorkbook = [&exported](const ExportTable &t, const QString &, QString *) {
      exported = t;
      return true;
    };
    // The open step is replaced by a function that reports success without launching anything.
    o.open = [](const QString &) { return true; };
    // Set as the default so the window's export action picks it up. It is reset below so later
    // code gets plain options again.
    SetDefaultExportOptions(o);
    SystemLogWindow form;
    form.show();
    // Header clicks sort as text ignoring case; a second click turns round.
    QTest::mouseClick(
        form.findChild<QTableView *>("ListView1")->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(form.findChild<QTableView *>("ListView1")->horizontalHeader()->sectionPosition(0) + 10, 5));
    QCOMPARE(listed(form), (QList<qint64>{2, 1}));
    QTest::mouseClick(
        form.findChild<QTableView *>("ListView1")->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(form.findChild<QTableView *>("ListView1")->horizontalHeader()->sectionPosition(0) + 10, 5));
    // A second click on the same header reverses the order.
    QCOMPARE(listed(form), (QList<qint64>{1, 2}));
    form.findChild<QMenu *>("PopupMenu1")->findChild<QAction *>(QStringLiteral("导出Excel"))->trigger();
    SetDefaultExportOptions(ExportOptions());
    QCOMPARE(exported.captions, (QStringList{"操作员", "操作时间", "单据编号", "事件"}));
    QCOMPARE(exported.rowCount, 2);
    QCOMPARE(exported.row(0), (QStringList{"b张三", firstTime, "K1", "行1"}));
  }

  void releaseHistoryWithoutAddressesHasNoContactLines() {
    // Default HelpAddresses leaves the contact details empty, so the text must contain no contact
    // lines.
    const QString text = ReleaseHistoryText(HelpAddresses());
    QVERIFY(!text.contains(QStringLiteral("官方网站")));
    QVERIFY(!text.contains(QStringLiteral("服务邮箱")));
    QVERIFY(!text.contains(QStringLiteral("example")));
    // Every mark is checked, so no contact or link mark may be left over from the missing
    // addresses.
    for (const HistoryMark &m : ReleaseHistoryMarks(text)) {
      QVERIFY(m.kind != HistoryMarkKind::Contact);
      QVERIFY(m.kind != HistoryMarkKind::Link);
    }
  }

  void releaseHistoryMarks() {
    HelpAddresses addresses;
    addresses.homePage = QUrl(QStringLiteral("https://www.hotel.test"));
    addresses.serviceEmail = QStringLiteral("service@hotel.test");
    const QString text = ReleaseHistoryText(addresses);
    const QList<HistoryMark> marks = ReleaseHistoryMarks(text);
    QStringList upgrade, release, links;
    QString contact;
    for (const HistoryMark &m : marks) {
      // Each mark is a span of the text given by start and length; link marks are compared by
      // their url instead.
      const QString part = text.mid(m.start, m.length);
      if (m.kind == HistoryMarkKind::Contact) contact = part;
      if (m.kind == HistoryMarkKind::Upgrade) upgrade << part;
      if (m.kind == HistoryMarkKind::Release) release << part;
      if (m.kind == HistoryMarkKind::Link) links << m.url;
    }
    QVERIFY(contact.startsWith(QStringLiteral("官方网站：")));
    // The contact mark must not run on into the separator line.
    QVERIFY(!contact.contains(QStringLiteral("----")));
    QCOMPARE(upgrade, QStringList{"2026年12月升级内容："});
    // Release headings come in text order, newest first.
    QCOMPARE(release, (QStringList{"2026年12月正式版发布！", "2017年5月正式版发布！"}));
    QVERIFY(links.contains(QStringLiteral("mailto:service@hotel.test")));
    QVERIFY(links.contains(QStringLiteral("https://www.hotel.test")));
    QVERIFY(text.contains(QStringLiteral("\n......\n")));

    ReleaseHistoryWindow form;
    QList<QUrl> opened;
    // openUrl is replaced so that clicking a link records the URL instead of handing it to the
    // system.
    form.openUrl = [&opened](const QUrl &u) {
      opened << u;
      return true;
    };
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("升级日志"));
    QVERIFY(form.findChild<QTextBrowser *>("RichEdit1")->isReadOnly());
    // The cursor starts at position 0, so the text opens at its top.
    QCOMPARE(form.findChild<QTextBrowser *>("RichEdit1")->textCursor().position(), 0);
    // Emitting anchorClicked stands in for a click on the mail link. Exactly one open must follow.
    emit form.findChild<QTextBrowser *>("RichEdit1")->anchorClicked(QUrl(QStringLiteral("mailto:service@hotel.test")));
    QCOMPARE(opened.size(), 1);
  }
};

HOTEL_TEST_MAIN(TestSysLog)
#include "tst_syslog.moc"
