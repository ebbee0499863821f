// The designer's document on templates of more than one page: every page
// can be edited, and undo takes a change back on the page it was made on.
// Also the memo text as the designer shows and takes it.
#include <QTemporaryDir>

#include "printing/fielddisplay.h"
#include "printing/report/designdocument.h"
#include "printing/report/reportxml.h"
#include "support/testenv.h"

using namespace report;

namespace {

// Builds two pages, Page1 and Page2. Each has one report-title band named Title, 20 high, with no
// objects, so an added object shows up in bands[0] of exactly one page.
ReportTemplate TwoPages() {
  ReportTemplate t;
  for (const char *name : {"Page1", "Page2"}) {
    ReportPage p;
    p.name = QString::fromLatin1(name);
    ReportBand b;
    b.kind = BandKind::ReportTitle;
    b.name = QStringLiteral("Title");
    b.height = 20;
    p.bands << b;
    t.pages << p;
  }
  return t;
}

}  // namespace

class TestDesignDocument : public QObject {
  Q_OBJECT
 private slots:
  void laterPagesAreEditedAndUndoneInPlace() {
    QTemporaryDir dir;
    const QString path = dir.filePath("two.fr3");
    QString error;
    // The template is saved to a file and loaded from it, so doc.save later writes back to that
    // same path.
    QVERIFY2(SaveTemplateFile(path, TwoPages(), &error), qPrintable(error));
    DesignDocument doc;
    QVERIFY2(doc.load(path, &error), qPrintable(error));
    QCOMPARE(doc.pageCount(), 2);
    // Pages are indexed from 0, so with two pages index 2 is refused and the current page is left
    // as it was.
    QVERIFY(!doc.setCurrentPage(2));
    QVERIFY(doc.setCurrentPage(1));
    // The memo goes into the only band of the current page, which is page index 1.
    QVERIFY(doc.addObject(ObjectKind::Memo));
    QCOMPARE(doc.report().pages[1].bands[0].objects.size(), 1);
    QVERIFY(doc.report().pages[0].bands[0].objects.isEmpty());

    // Undone from the first page, the change goes back on the second.
    QVERIFY(doc.setCurrentPage(0));
    // Undo goes back to the page where the change was made, so the current page becomes 1 even
    // though page 0 was showing.
    QVERIFY(doc.undo());
    QCOMPARE(doc.currentPage(), 1);
    QVERIFY(doc.report().pages[1].bands[0].objects.isEmpty());
    // Redo puts the memo back on page 1.
    QVERIFY(doc.redo());
    QCOMPARE(doc.report().pages[1].bands[0].objects.size(), 1);

    // Reloading the saved file checks that the memo was written only to the second page.
    QVERIFY2(doc.save(&error), qPrintable(error));
    ReportTemplate saved;
    QVERIFY2(LoadTemplateFile(path, &saved, &error), qPrintable(error));
    QCOMPARE(saved.pages[1].bands[0].objects.size(), 1);
    QVERIFY(saved.pages[0].bands[0].objects.isEmpty());
  }

  void pagesAreAddedAndDeletedStepByStep() {
    DesignDocument doc;
    QTemporaryDir dir;
    const QString path = dir.filePath("two.fr3");
    QString error;
    ReportTemplate two = TwoPages();
    // The second page gets a non-default paper width and left margin, so the test can see them
    // copied to the new page.
    two.pages[1].paperWidth = 241;
    two.pages[1].marginLeft = 3.5;
    QVERIFY2(SaveTemplateFile(path, two, &error), qPrintable(error));
    QVERIFY2(doc.load(path, &error), qPrintable(error));
    QVERIFY(doc.setCurrentPage(1));
    // addPage inserts after the current page (index 1), so the new page is index 2 and becomes
    // current.
    QVERIFY(doc.addPage());
    QCOMPARE(doc.pageCount(), 3);
    QCOMPARE(doc.currentPage(), 2);
    // The new page is the paper of the one it was added after, and empty.
    QCOMPARE(doc.page().paperWidth, 241.0);
    QCOMPARE(doc.page().marginLeft, 3.5);
    QVERIFY(doc.page().bands.isEmpty());
    // The new page's name occurs exactly once among the report's names, so it does not clash with
    // Page1 or Page2.
    QCOMPARE(doc.report().names().count(doc.page().name), 1);
    QVERIFY(doc.setCurrentPage(0));
    // Deleting page 0 shifts Page2 down to index 0.
    QVERIFY(doc.deletePage());
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.report().pages[0].name, QString("Page2"));
    // This deletes Page2 too; the next call is refused with one page left.
    QVERIFY(doc.deletePage());
    QVERIFY(!doc.deletePage());  // the last page stays
    QCOMPARE(doc.pageCount(), 1);
    // The two undos restore the deletions in reverse order: first Page2, then Page1 at index 0,
    // which becomes current.
    QVERIFY(doc.undo());
    QVERIFY(doc.undo());
    QCOMPARE(doc.currentPage(), 0);
    QCOMPARE(doc.report().pages[0].name, QString("Page1"));
    // The third undo removes the added page, leaving two pages with the page it was added after
    // (index 1) current.
    QVERIFY(doc.undo());
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.currentPage(), 1);
  }

  // Plain field names in the designer and whole expressions in the
  // template undo each other exactly; what is not a receipt field stays.
  void memoTextShowsPlainFieldNames_data() {
    // Each row pairs the text as the template stores it with the text the designer shows.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("label and field") << "客户名称：[frxDBDataset1.\"客户名称\"]"
                                     << "客户名称：[客户名称]";
    QTest::newRow("line field") << "[frxDBDataset2.\"房号\"]"
                                << "[明细.房号]";
    QTest::newRow("function argument") << "[AmtToCN(<frxDBDataset1.\"实收金额\">)]"
                                       << "[AmtToCN(<实收金额>)]";
    QTest::newRow("sum, spaces") << "[ frxDBDataset1.\"房费\" + frxDBDataset2.\"房费\" ]"
                                 << "[ 房费 + 明细.房费 ]";
    QTest::newRow("several") << "NO:[frxDBDataset1.\"单据编号\"] 第[Page#]页 [Date]"
                             << "NO:[单据编号] 第[Page#]页 [Date]";
    // Rows from here on show text that must stay unchanged both ways: unknown names, data sets
    // other than the two mapped ones, quoted text, text outside brackets, unclosed brackets and
    // partial name matches.
    QTest::newRow("unknown field") << "[frxDBDataset1.\"不存在\"]"
                                   << "[frxDBDataset1.\"不存在\"]";
    // A header field name written under the line data set is not translated.
    QTest::newRow("header name as line field") << "[frxDBDataset2.\"客户名称\"]"
                                               << "[frxDBDataset2.\"客户名称\"]";
    QTest::newRow("other data set") << "[frxDBDataset3.\"客户名称\"]"
                                    << "[frxDBDataset3.\"客户名称\"]";
    QTest::newRow("quoted text") << "['客户名称' + '明细.房号']"
                                 << "['客户名称' + '明细.房号']";
    QTest::newRow("outside brackets") << "客户名称 frxDBDataset1.\"客户名称\""
                                      << "客户名称 frxDBDataset1.\"客户名称\"";
    QTest::newRow("unclosed bracket") << "[frxDBDataset1.\"客户名称\""
                                      << "[frxDBDataset1.\"客户名称\"";
    QTest::newRow("longer name") << "[客户名称2 + 明细.房号s]"
                                 << "[客户名称2 + 明细.房号s]";
    QTest::newRow("call and member") << "[地址(1) + x.备注 + 明细.客户名称]"
                                     << "[地址(1) + x.备注 + 明细.客户名称]";
  }

  void memoTextShowsPlainFieldNames() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // DisplayText and StoredText are checked against each other in both directions for every row.
    QCOMPARE(DisplayText(stored), shown);
    QCOMPARE(StoredText(shown), stored);
    QCOMPARE(StoredText(stored), stored);  // whole expressions pass unchanged
  }
};

HOTEL_TEST_MAIN(TestDesignDocument)
#include "tst_designdocument.moc"
