// The 数据导入 wizard driven offscreen: its checks and messages per step,
// matching in the grid, a run that cannot be closed while it works, the
// result lists and their export, and the template link.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/session.h"
#include "data/database.h"
#include "masterdata/import/importkinds.h"
#include "masterdata/import/workbookfile.h"
#include "masterdata/ui/importwizard.h"
#include "support/testenv.h"
#include "workbookfixture.h"

namespace {

template <typename T>
T *get(QWidget *w, const char *name) {
  T *child = w->findChild<T *>(QString::fromLatin1(name));
  if (!child) qFatal("no control %s", name);
  return child;
}

// Returns the combo box placed in column 1 of the matching grid at the given row, where column 0
// holds the field label. qobject_cast gives null if that cell holds another kind of widget.
QComboBox *choice(ImportWizard *w, int row) {
  return qobject_cast<QComboBox *>(get<QTableWidget>(w, "ValueListEditor1")->cellWidget(row, 1));
}

// Counts the rows of a table. The name is pasted into the SQL text, so callers pass only fixed
// table names.
int count(const char *table) { return QueryValue(QStringLiteral("select count(*) from ") + table).toInt(); }

}  // namespace

class ImportWizardTest : public QObject {
  Q_OBJECT
  QStringList opened_;

 private slots:
  // Runs before each test. It empties the list of opened paths and replaces the wizard's file
  // opener with one that records the path and reports success. The export and template steps then
  // only add to opened_ and open nothing.
  void init() {
    opened_.clear();
    ImportWizard::FileOpener() = [this](const QString &path) {
      opened_ << path;
      return true;
    };
  }

  // The workbook has an explanatory first sheet and a room sheet with a header, 2000 distinct
  // numbers from 1001 to 3000, and then a repeat of 1001. The test walks every step forward and
  // back.
  void wholeRunBackAndForth() {
    TestAppDir app;
    MessageRecorder messages;
    QList<QStringList> rooms{{"*房号", "名称", "单位", "单价"}};
    for (int i = 1; i <= 2000; ++i) rooms.append({QString::number(1000 + i), QStringLiteral("房间"), "间", "100"});
    // With the header on row 1 and the rooms on rows 2 to 2001, this repeat is sheet row 2002. It
    // is the single failure the result lists expect.
    rooms.append({"1001", "重复", "", ""});
    const QString path = app.file("rooms.xlsx");
    QVERIFY(WriteXlsxWorkbook(path, {{"说明", {{"本表无数据"}}}, {"房间", rooms}}));

    ImportWizard w(0);
    w.show();
    auto *next = get<QPushButton>(&w, "BitBtn2");
    auto *back = get<QPushButton>(&w, "BitBtn1");
    auto *exit = get<QPushButton>(&w, "BitBtn4");
    auto *sheets = get<QComboBox>(&w, "ComboBox1");
    // ImportWizard(0) starts on the room kind, and on step 1 back is disabled.
    QCOMPARE(get<QComboBox>(&w, "ComboBox3")->currentText(), QStringLiteral("房间资料"));
    QVERIFY(!back->isEnabled());
    QVERIFY(get<QWidget>(&w, "Panel1")->isVisible());
    QVERIFY(!get<QProgressBar>(&w, "ProgressBar1")->isVisible());

    // Next with no file chosen only reports ChooseFile. A missing path reports FileMissing and
    // loads no sheets.
    next->click();
    QCOMPARE(messages.last(), ImportMsg::ChooseFile);
    w.ChooseFile(app.file("none.xlsx"));
    QCOMPARE(messages.last(), ImportMsg::FileMissing);
    w.ChooseFile(path);
    QCOMPARE(sheets->count(), 2);
    // A loaded file still needs a selected sheet; with index -1 the wizard reports ChooseSheet and
    // stays on step 1.
    sheets->setCurrentIndex(-1);
    next->click();
    QCOMPARE(messages.last(), ImportMsg::ChooseSheet);
    QCOMPARE(w.Step(), 1);

    // The second sheet: headings matched by themselves, "*房号" included.
    sheets->setCurrentIndex(1);
    next->click();
    QCOMPARE(w.Step(), 2);
    QVERIFY(get<QWidget>(&w, "Panel2")->isVisible());
    QVERIFY(!get<QWidget>(&w, "Panel1")->isVisible());
    auto *grid = get<QTableWidget>(&w, "ValueListEditor1");
    // The grid has one row per field of the room kind, seven here. Rows whose label has a matching
    // heading are preselected, and the others stay at the empty entry.
    QCOMPARE(grid->rowCount(), 7);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("*房号"));
    QCOMPARE(choice(&w, 0)->currentText(), QStringLiteral("*房号"));
    QCOMPARE(choice(&w, 5)->currentText(), QStringLiteral("单价"));
    QCOMPARE(choice(&w, 2)->currentText(), QString());
    // Delete clears the current row; a required field left empty stops.
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    // Index 0 is the empty entry that Delete returns the current row to.
    QCOMPARE(choice(&w, 0)->currentIndex(), 0);
    next->click();
    QCOMPARE(messages.last(), ImportMsg::RequiredField);
    QCOMPARE(w.Step(), 2);
    // Index 1 is chosen again so the required field is matched. Clearing the messages makes the
    // isEmpty check below cover only the run.
    choice(&w, 0)->setCurrentIndex(1);

    messages.clear();
    next->click();
    QCOMPARE(w.Step(), 3);
    // The run goes on after click() returns. While it works, the wizard is on step 3 with the
    // progress bar shown and all three buttons disabled.
    QVERIFY(w.IsImporting());
    QVERIFY(!exit->isEnabled() && !back->isEnabled() && !next->isEnabled());
    QVERIFY(get<QProgressBar>(&w, "ProgressBar1")->isVisible());
    // Neither close() nor Escape may hide the wizard while importing.
    w.close();
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // Allows up to 60 s for the 2001 data rows to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsImporting(), 60000);
    QVERIFY(messages.messages.isEmpty());
    // ListView3 holds one success line per stored room and ListView2 the failure lines: 2000 and
    // 1.
    QCOMPARE(get<QTreeWidget>(&w, "ListView3")->topLevelItemCount(), 2000);
    QCOMPARE(get<QTreeWidget>(&w, "ListView2")->topLevelItemCount(), 1);
    QCOMPARE(get<QTreeWidget>(&w, "ListView2")->topLevelItem(0)->text(0),
             QStringLiteral("导入失败！行(2002)房号重复！"));
    QCOMPARE(count("aa_goods"), 2000);
    // Every stored room uses the unit 间, so it is stored once.
    QCOMPARE(count("aa_unit"), 1);
    QVERIFY(!next->isEnabled());
    QVERIFY(back->isEnabled() && exit->isEnabled());
    QVERIFY(!get<QProgressBar>(&w, "ProgressBar1")->isVisible());

    // Result lists go to text files that are then opened.
    get<QAction>(&w, "N2")->trigger();
    QCOMPARE(opened_, QStringList{AppFile("InDataError.txt")});
    QFile errors(AppFile("InDataError.txt"));
    QVERIFY(errors.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(errors.readAll()).remove(QChar(0xFEFF)),
             QStringLiteral("导入失败！行(2002)房号重复！\r\n"));

    // Back from the results re-enables next. A second back reaches step 1, where back is disabled
    // again.
    back->click();
    QCOMPARE(w.Step(), 2);
    QVERIFY(next->isEnabled());
    back->click();
    QCOMPARE(w.Step(), 1);
    QVERIFY(!back->isEnabled());
    // Another kind gets its own fields.
    get<QComboBox>(&w, "ComboBox3")->setCurrentIndex(2);
    next->click();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("*方式"));
    // Once the run has ended, close() hides the wizard.
    w.close();
    QVERIFY(!w.isVisible());
  }

  // Damaged files are refused with the message and nothing is imported,
  // whether the damage shows when the file is opened or when the sheet is.
  void damagedFileRefused() {
    TestAppDir app;
    MessageRecorder messages;
    ImportWizard w(0);
    w.show();
    const QString noise = app.file("noise.xls");
    // 3000 bytes of 'x' do not open as a workbook. ChooseFile reports FileWrong and lists no
    // sheets.
    QVERIFY(WriteBytes(noise, QByteArray(3000, 'x')));
    w.ChooseFile(noise);
    QCOMPARE(messages.last(), ImportMsg::FileWrong);
    QCOMPARE(get<QComboBox>(&w, "ComboBox1")->count(), 0);

    QMap<QString, QByteArray> parts =
        XlsxParts({{"一", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>房号</t></is></c></row>)"}});
    // Only the sheet part is cut short. The workbook still opens and lists its sheet without a
    // message, and the damage shows only when next reads the sheet.
    parts["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"></sheetData>";
    const QString broken = app.file("broken.xlsx");
    QVERIFY(WriteZip(broken, parts));
    messages.clear();
    w.ChooseFile(broken);
    QVERIFY(messages.messages.isEmpty());
    get<QPushButton>(&w, "BitBtn2")->click();
    QCOMPARE(messages.last(), ImportMsg::FileWrong);
    // The wizard stays on step 1 and stores no room.
    QCOMPARE(w.Step(), 1);
    QCOMPARE(count("aa_goods"), 0);
  }

  // 导入模板 writes the kind's template when missing and opens it; its
  // headings are the field labels and match by themselves.
  void templateLink() {
    TestAppDir app;
    ImportWizard w(1);
    w.show();
    // Clicking the Label5 link passes the template path of the customer kind, the kind of
    // ImportWizard(1), to the recording opener.
    QTest::mouseClick(get<QLabel>(&w, "Label5"), Qt::LeftButton);
    QCOMPARE(opened_, QStringList{ImportTemplatePath(ImportCustomers)});
    WorkbookFile wb;
    QString error;
    QVERIFY2(wb.Open(opened_.first(), &error), qPrintable(error));
    SheetTable t;
    QVERIFY(wb.ReadSheet(0, &t, &error));
    // The first sheet's headings equal the kind's field list exactly, so automatic matching pairs
    // every column.
    QCOMPARE(t.headings, ImportKindOf(ImportCustomers).fields);
  }
};

HOTEL_TEST_MAIN(ImportWizardTest)
#include "tst_importwizard.moc"
