// The system-settings screen driven like a user: edits are written by Save
// and discarded by Exit, Esc or the close box; typed values are replaced by
// the screen's rules before they reach the data file.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "data/billnumbering.h"
#include "data/database.h"
#include "receipts/billconfigrules.h"
#include "receipts/ui/registerreceipts.h"
#include "receipts/ui/systemsettingsdialog.h"
#include "support/testenv.h"
#include "widgets/commandregistry.h"

using Form = SystemSettingsDialog;

namespace {
// Finds one of the screen's grids by object name. DBGridEh2 holds the switches and DBGridEh6 the
// numbering rules.
QTableWidget *grid(Form &f, const char *name) { return f.findChild<QTableWidget *>(name); }
QTableWidget *switches(Form &f) { return grid(f, "DBGridEh2"); }
QTableWidget *rules(Form &f) { return grid(f, "DBGridEh6"); }

// Maps an xt_accountset id to its grid row. It reads the name from the database and returns the
// first row whose name column shows that text, or -1 when none does.
int switchRow(Form &f, int accountsetid) {
  const QString name = QueryValue("select name from xt_accountset where accountsetid=?", {accountsetid}).toString();
  QTableWidget *g = switches(f);
  for (int r = 0; r < g->rowCount(); ++r)
    if (g->item(r, Form::ColName)->text() == name) return r;
  return -1;
}

// Same lookup for numbering rules, matching the bill type of an xt_billconfig id against the bill
// type column.
int ruleRow(Form &f, int billconfigid) {
  const QString type = QueryValue("select billtype from xt_billconfig where billconfigid=?", {billconfigid}).toString();
  QTableWidget *g = rules(f);
  for (int r = 0; r < g->rowCount(); ++r)
    if (g->item(r, Form::ColBilltype)->text() == type) return r;
  return -1;
}

// Finds the open cell editor: a visible direct child of the viewport that is a combo box, a line
// edit or the widget named cfgvaluesEditor. Returns nullptr when no cell is being edited.
QWidget *openEditor(QTableWidget *g) {
  for (QWidget *w : g->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (w->isVisible() &&
        (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) || w->objectName() == "cfgvaluesEditor"))
      return w;
  return nullptr;
}

// Gets the text field of each editor kind: the editor itself, a combo box's line edit, or the
// first line edit inside the composite editor.
QLineEdit *lineOf(QWidget *editor) {
  if (auto *line = qobject_cast<QLineEdit *>(editor)) return line;
  if (auto *combo = qobject_cast<QComboBox *>(editor)) return combo->lineEdit();
  return editor->findChild<QLineEdit *>();
}

// Selects the cell, opens its editor with F2, replaces the text and leaves
// the cell with Tab (or by clicking another cell of the same row).
void typeInto(QTableWidget *g, int row, int column, const QString &text, bool leaveWithTab = true) {
  g->setCurrentCell(row, column);
  QTest::keyClick(g, Qt::Key_F2);
  QWidget *editor = openEditor(g);
  QVERIFY2(editor, "no cell editor opened");
  QLineEdit *line = lineOf(editor);
  QVERIFY(line);
  // Selecting all and deleting first makes the typed text replace the old value instead of adding
  // to it.
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Delete);
  // keyClicks sends one key event per character, which is used only for ASCII text.
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  if (ascii)
    QTest::keyClicks(line, text);
  else
    line->insert(text);  // what an input method commits
  // Tab commits through the editor. The other path commits by moving to column 1 of the same row,
  // or column 0 when column 0 was edited.
  if (leaveWithTab)
    QTest::keyClick(editor, Qt::Key_Tab);
  else
    g->setCurrentCell(row, column == 0 ? 1 : 0);
  // After leaving the cell, either no editor is open or a different one is (Tab may open the next
  // cell's editor), which shows this cell's editor has closed.
  QVERIFY(!openEditor(g) || openEditor(g) != editor);
}

void doubleClick(QTableWidget *g, int row, int column) {
  // All clicks go to the centre of the cell's visual rectangle, in viewport coordinates.
  const QRect r = g->visualRect(g->model()->index(row, column));
  // The first click of a double-click arrives as a press and release.
  QTest::mousePress(g->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Reads stored values straight from the database, not from the grids. ruleValue pastes its column
// name into the SQL, so it is called only with fixed column names.
QString cfgvalue(int id) {
  return QueryValue("select cfgvalues from xt_accountset where accountsetid=?", {id}).toString();
}
QVariant ruleValue(const char *column, int id) {
  return QueryValue(QString("select %1 from xt_billconfig where billconfigid=?").arg(column), {id});
}

// Tab 0 of PageControl1 holds the switches grid and tab 1 holds the rules grid.
void showTab(Form &f, int index) { f.findChild<QTabWidget *>("PageControl1")->setCurrentIndex(index); }

// Save is the button named BitBtn4 and Exit the one named BitBtn1.
void save(Form &f) { QTest::mouseClick(f.findChild<QPushButton *>("BitBtn4"), Qt::LeftButton); }
void exitForm(Form &f) { QTest::mouseClick(f.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton); }
}  // namespace

class TestBillconfigForm : public QObject {
  Q_OBJECT
 private slots:
  // Checks the captions, widths, row counts, cell flags and colours that the screen sets up on
  // construction, without showing it.
  void layoutAndColumns() {
    TestAppDir dir;
    Form f;
    QCOMPARE(f.windowTitle(), QString("系统设置"));
    QVERIFY(f.minimumWidth() >= 835 && f.minimumHeight() >= 500);
    QTableWidget *g2 = switches(f);
    QTableWidget *g6 = rules(f);
    QStringList captions;
    for (int c = 0; c < g6->columnCount(); ++c) captions << g6->horizontalHeaderItem(c)->text();
    QCOMPARE(captions, (QStringList{"单据类型", "单据代号", "编号方式", "分隔符", "起始编号", "当日日期连续流水",
                                    "日期包含分隔符", "例子"}));
    QCOMPARE(g6->columnWidth(Form::ColBilltype), 100);
    QCOMPARE(g6->columnWidth(Form::ColCodetype), 120);
    QCOMPARE(g6->columnWidth(Form::ColSeparator), 60);
    QCOMPARE(g6->columnWidth(Form::ColExample), 125);
    captions.clear();
    for (int c = 0; c < g2->columnCount(); ++c) captions << g2->horizontalHeaderItem(c)->text();
    QCOMPARE(captions, (QStringList{"功能名称", "值", "说明"}));
    QCOMPARE(g2->columnWidth(0), 245);
    QCOMPARE(g2->columnWidth(1), 200);
    QCOMPARE(g2->columnWidth(2), 330);
    QCOMPARE(g2->rowCount(), 15);
    QCOMPARE(g6->rowCount(), 4);

    // Read-only columns can't be edited; the ticks show the flags.
    QVERIFY(!(g2->item(0, Form::ColName)->flags() & Qt::ItemIsEditable));
    QVERIFY(!(g2->item(0, Form::ColRemark)->flags() & Qt::ItemIsEditable));
    QVERIFY(g2->item(0, Form::ColCfgvalues)->flags() & Qt::ItemIsEditable);
    QVERIFY(!(g6->item(0, Form::ColBilltype)->flags() & Qt::ItemIsEditable));
    QVERIFY(!(g6->item(0, Form::ColExample)->flags() & Qt::ItemIsEditable));
    // In the starting data the receipts rule shows a tick for notype and none for dateseparator.
    const int receipts = ruleRow(f, RuleReceipts);
    QCOMPARE(g6->item(receipts, Form::ColByNotype)->text(), QString("√"));
    QCOMPARE(g6->item(receipts, Form::ColByDateseparator)->text(), QString());

    // Every second row: light yellow where editable, grey where read-only.
    const QColor yellow(0xFF, 0xFF, 0xE1), grey(0xF0, 0xF0, 0xF0);
    QCOMPARE(g6->item(1, Form::ColBillmark)->background().color(), yellow);
    QCOMPARE(g6->item(1, Form::ColBilltype)->background().color(), grey);
    QCOMPARE(g6->item(1, Form::ColExample)->background().color(), grey);
    QCOMPARE(g2->item(1, Form::ColCfgvalues)->background().color(), yellow);
    QCOMPARE(g2->item(1, Form::ColName)->background().color(), grey);
    // Rows 0 and 2 keep no background brush at all, so only odd-index rows are striped.
    QCOMPARE(g2->item(0, Form::ColCfgvalues)->background().style(), Qt::NoBrush);
    QCOMPARE(g6->item(2, Form::ColBilltype)->background().style(), Qt::NoBrush);
  }

  // The screen is shown so key and mouse events reach the cells. The example column is recomputed
  // as soon as each cell is left. Mark KHX, separator "-", a year-month code and start 001 give
  // KHX-yyyyMM-001. After Save, the same fields are read from xt_billconfig row 2, and NextCode
  // must return exactly the example shown.
  void ruleEditsSavedBySave() {
    TestAppDir dir;
    Form f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.showRulesTab();
    QTableWidget *g = rules(f);
    const int row = ruleRow(f, RuleCustomers);
    typeInto(g, row, Form::ColBillmark, "KHX");
    // The code-type combo is left by moving to another cell instead of with Tab.
    typeInto(g, row, Form::ColCodetype, "年月", false);
    typeInto(g, row, Form::ColSeparator, "-");
    typeInto(g, row, Form::ColStartno, "001");
    const QString expected = "KHX-" + QDate::currentDate().toString("yyyyMM") + "-001";
    QCOMPARE(g->item(row, Form::ColExample)->text(), expected);
    save(f);
    QVERIFY(f.saved());
    // Save closes the screen as accepted and marks it saved.
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(ruleValue("billmark", 2).toString(), QString("KHX"));
    QCOMPARE(ruleValue("codetype", 2).toString(), QString("年月"));
    QCOMPARE(ruleValue("separator", 2).toString(), QString("-"));
    QCOMPARE(ruleValue("startno", 2).toString(), QString("001"));
    QCOMPARE(ruleValue("example", 2).toString(), expected);
    QCOMPARE(NextCode(RuleCustomers), expected);
  }

  // Rows edit the receipts rule (id 4). An unknown code type is replaced by the fixed code-type
  // text shown, start 5 becomes 0001, an eight-digit start is kept, and a mark over eight
  // characters is cut to its first eight.
  void typedValuesAreReplaced_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dbColumn");
    QTest::addColumn<QString>("stored");
    QTest::newRow("codetype ABC") << int(Form::ColCodetype) << "ABC"
                                  << "codetype"
                                  << "自定义";
    QTest::newRow("startno 5") << int(Form::ColStartno) << "5"
                               << "startno"
                               << "0001";
    QTest::newRow("startno 00000001") << int(Form::ColStartno) << "00000001"
                                      << "startno"
                                      << "00000001";
    QTest::newRow("mark cut to 8") << int(Form::ColBillmark) << "ABCDEFGHIJ"
                                   << "billmark"
                                   << "ABCDEFGH";
  }
  void typedValuesAreReplaced() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, dbColumn);
    QFETCH(QString, stored);
    TestAppDir dir;
    Form f;
    f.show();
    f.showRulesTab();
    QTableWidget *g = rules(f);
    const int row = ruleRow(f, RuleReceipts);
    typeInto(g, row, column, typed);
    // The grid already shows the replaced text when the cell is left, before Save writes it.
    QCOMPARE(g->item(row, column)->text(), stored);
    save(f);
    QCOMPARE(ruleValue(qPrintable(dbColumn), 4).toString(), stored);
  }

  void exitDiscardsEveryEdit_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("exit button") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("close box") << 2;
  }
  void exitDiscardsEveryEdit() {
    QFETCH(int, how);
    TestAppDir dir;
    // Snapshot of the fields the edits touch, read from the database before the screen opens.
    const QVariantList before = {ruleValue("billmark", 4), ruleValue("notype", 4), ruleValue("example", 4), cfgvalue(3),
                                 cfgvalue(2)};
    {
      Form f;
      f.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      f.showRulesTab();
      const int row = ruleRow(f, RuleReceipts);
      typeInto(rules(f), row, Form::ColBillmark, "ZZ");
      doubleClick(rules(f), row, Form::ColByNotype);
      showTab(f, 0);
      typeInto(switches(f), switchRow(f, 2), Form::ColCfgvalues, "99");
      doubleClick(switches(f), switchRow(f, 3), Form::ColCfgvalues);
      // Inside the screen's transaction the edits are already written.
      QCOMPARE(ruleValue("billmark", 4).toString(), QString("ZZ"));
      QCOMPARE(ruleValue("notype", 4).toInt(), 0);
      QCOMPARE(cfgvalue(2), QString("99"));
      QCOMPARE(cfgvalue(3), QString("1"));
      // how picks the way out: 0 clicks Exit, 1 presses Esc, 2 calls close().
      if (how == 0)
        exitForm(f);
      else if (how == 1)
        QTest::keyClick(&f, Qt::Key_Escape);
      else
        f.close();
      QVERIFY(!f.isVisible());
      QVERIFY(!f.saved());
    }
    // The screen has been destroyed at the end of the block. Every snapshot value must match the
    // one from before, so none of the written edits remain.
    const QVariantList after = {ruleValue("billmark", 4), ruleValue("notype", 4), ruleValue("example", 4), cfgvalue(3),
                                cfgvalue(2)};
    QCOMPARE(after, before);
  }

  // Switch 2 takes a line count. Typed 0, 2001 and non-numeric x are all stored as 4, the leading
  // zero of 012 is dropped, and 2000 is kept.
  void lineCountSwitch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("0") << "0"
                       << "4";
    QTest::newRow("2001") << "2001"
                          << "4";
    QTest::newRow("x") << "x"
                       << "4";
    QTest::newRow("012") << "012"
                         << "12";
    QTest::newRow("2000") << "2000"
                          << "2000";
  }
  void lineCountSwitch() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestAppDir dir;
    Form f;
    f.show();
    const int row = switchRow(f, 2);
    typeInto(switches(f), row, Form::ColCfgvalues, typed);
    QCOMPARE(switches(f)->item(row, Form::ColCfgvalues)->text(), stored);
    save(f);
    QCOMPARE(cfgvalue(2), stored);
  }

  // Switches 3 and 6 are preset through SQL so each toggle starts from a known value. Each
  // double-click flips a yes/no switch, so two double-clicks on switch 7 bring it back to 1. Typed
  // text other than 0 or 1 is stored as 1.
  void yesNoSwitches() {
    TestAppDir dir;
    ExecSql("update xt_accountset set cfgvalues='0' where accountsetid=3");
    ExecSql("update xt_accountset set cfgvalues='1' where accountsetid=6");
    Form f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTableWidget *g = switches(f);
    doubleClick(g, switchRow(f, 3), Form::ColCfgvalues);       // 0 -> 1
    doubleClick(g, switchRow(f, 6), Form::ColCfgvalues);       // 1 -> 0
    doubleClick(g, switchRow(f, 7), Form::ColCfgvalues);       // 1 -> 0
    doubleClick(g, switchRow(f, 7), Form::ColCfgvalues);       // 0 -> 1
    typeInto(g, switchRow(f, 10), Form::ColCfgvalues, "yes");  // neither 0 nor 1 -> 1
    // Double-click on a switch that is not yes/no edits instead of toggling.
    doubleClick(g, switchRow(f, 8), Form::ColCfgvalues);
    QVERIFY(openEditor(g));
    // The double-click opened an editor on switch 8 without changing its value.
    QCOMPARE(g->item(switchRow(f, 8), Form::ColCfgvalues)->text(), QString("元"));
    save(f);
    QCOMPARE(cfgvalue(3), QString("1"));
    QCOMPARE(cfgvalue(6), QString("0"));
    QCOMPARE(cfgvalue(7), QString("1"));
    QCOMPARE(cfgvalue(10), QString("1"));
    QCOMPARE(cfgvalue(8), QString("元"));
  }

  void clickOpensEditorExceptOnToggles() {
    TestAppDir dir;
    Form f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTableWidget *g = switches(f);
    // processEvents lets the click open any editor before openEditor looks for it.
    auto click = [](QTableWidget *table, int row, int column) {
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                        table->visualRect(table->model()->index(row, column)).center());
      QCoreApplication::processEvents();
    };
    click(g, switchRow(f, 8), Form::ColCfgvalues);
    QVERIFY(openEditor(g));
    // A single click opens an editor on an ordinary switch and on the code-type combo, but not on
    // a yes/no switch or a tick column.
    click(g, switchRow(f, 3), Form::ColCfgvalues);  // yes/no: double-click toggles instead
    QVERIFY(!openEditor(g));
    showTab(f, 1);
    click(rules(f), 0, Form::ColCodetype);
    QVERIFY(qobject_cast<QComboBox *>(openEditor(rules(f))));
    click(rules(f), 0, Form::ColByDateseparator);
    QVERIFY(!openEditor(rules(f)));
  }

  void ruleTicksToggle() {
    TestAppDir dir;
    Form f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.showRulesTab();
    QTableWidget *g = rules(f);
    // The separator is preset in the database and also typed, so the example has a separator to
    // place. Toggling notype off and dateseparator on gives SJ-yyyy-MM-dd-0001 in the grid. The
    // flags are stored as 0 for off and -1 for on.
    const int row = ruleRow(f, RuleReceipts);  // SJ, 年月日, no separator, notype on
    ExecSql("update xt_billconfig set separator='-' where billconfigid=4");
    typeInto(g, row, Form::ColSeparator, "-");
    doubleClick(g, row, Form::ColByNotype);
    doubleClick(g, row, Form::ColByDateseparator);
    QCOMPARE(g->item(row, Form::ColByNotype)->text(), QString());
    QCOMPARE(g->item(row, Form::ColByDateseparator)->text(), QString("√"));
    const QString example = "SJ-" + QDate::currentDate().toString("yyyy-MM-dd") + "-0001";
    QCOMPARE(g->item(row, Form::ColExample)->text(), example);
    save(f);
    QCOMPARE(ruleValue("notype", 4).toInt(), 0);
    QCOMPARE(ruleValue("dateseparator", 4).toInt(), -1);
    QCOMPARE(ruleValue("example", 4).toString(), example);
  }

  void ellipsisAsksForTheValue() {
    TestAppDir dir;
    QStringList asked;
    QString answer = "  ￥ ";
    // SetInputBox swaps the dialog for a lambda and returns the previous one, which is restored
    // after the screen is destroyed. The lambda records the title, the prompt and the starting
    // value, then answers with answer.
    InputBoxFn previous = Form::SetInputBox([&](QWidget *, const QString &title, const QString &prompt, QString *v) {
      asked << title << prompt << *v;
      *v = answer;
      return true;
    });
    {
      Form f;
      f.show();
      QTableWidget *g = switches(f);
      const int row = switchRow(f, 8);
      g->setCurrentCell(row, Form::ColCfgvalues);
      QTest::keyClick(g, Qt::Key_F2);
      QWidget *editor = openEditor(g);
      QVERIFY(editor);
      auto *button = editor->findChild<QToolButton *>("cfgvaluesEllipsis");
      QVERIFY(button);
      QTest::mouseClick(button, Qt::LeftButton);
      // The box starts with an empty value, and the answer "  ￥ " is trimmed to ￥ before it
      // reaches the cell.
      QCOMPARE(asked, (QStringList{"输入值", "值：", ""}));
      QCOMPARE(g->item(row, Form::ColCfgvalues)->text(), QString("￥"));

      // A blank answer keeps the value.
      answer = "   ";
      // Switch 12 holds 0, and the blank answer leaves that 0 in place.
      const int splitcnt = switchRow(f, 12);
      g->setCurrentCell(splitcnt, Form::ColCfgvalues);
      QTest::keyClick(g, Qt::Key_F2);
      QTest::mouseClick(openEditor(g)->findChild<QToolButton *>("cfgvaluesEllipsis"), Qt::LeftButton);
      QCOMPARE(g->item(splitcnt, Form::ColCfgvalues)->text(), QString("0"));
      save(f);
    }
    Form::SetInputBox(previous);
    QCOMPARE(cfgvalue(8), QString("￥"));
    QCOMPARE(cfgvalue(12), QString("0"));
  }

  // Save writes an edit whose cell is still open.
  void saveWritesOpenEditor() {
    TestAppDir dir;
    Form f;
    f.show();
    QTableWidget *g = switches(f);
    const int row = switchRow(f, 2);
    // The editor is left open, so Save itself must commit the typed 30.
    g->setCurrentCell(row, Form::ColCfgvalues);
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit *line = lineOf(openEditor(g));
    line->selectAll();
    QTest::keyClicks(line, "30");
    save(f);
    QCOMPARE(cfgvalue(2), QString("30"));
  }

  // Registering the receipts screens adds a command under the settings screen's title, and
  // FindAction finds it by that title.
  void commandIsRegistered() {
    TestAppDir dir;
    RegisterReceiptsScreens();
    QVERIFY(FindAction("系统设置"));
  }
};

// Entry point for this test class. The moc include supplies the Q_OBJECT code for the class
// declared in this .cpp file.
HOTEL_TEST_MAIN(TestBillconfigForm)
#include "tst_billconfigform.moc"
