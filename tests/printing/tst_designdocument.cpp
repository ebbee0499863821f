// The designer's document on templates of more than one page: every page
// can be edited, and undo takes a change back on the page it was made on.
#include <QTemporaryDir>

#include "printing/report/designdocument.h"
#include "printing/report/reportxml.h"
#include "support/testenv.h"

using namespace report;

namespace {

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
    QVERIFY2(SaveTemplateFile(path, TwoPages(), &error), qPrintable(error));
    DesignDocument doc;
    QVERIFY2(doc.load(path, &error), qPrintable(error));
    QCOMPARE(doc.pageCount(), 2);
    QVERIFY(!doc.setCurrentPage(2));
    QVERIFY(doc.setCurrentPage(1));
    QVERIFY(doc.addObject(ObjectKind::Memo));
    QCOMPARE(doc.report().pages[1].bands[0].objects.size(), 1);
    QVERIFY(doc.report().pages[0].bands[0].objects.isEmpty());

    // Undone from the first page, the change goes back on the second.
    QVERIFY(doc.setCurrentPage(0));
    QVERIFY(doc.undo());
    QCOMPARE(doc.currentPage(), 1);
    QVERIFY(doc.report().pages[1].bands[0].objects.isEmpty());
    QVERIFY(doc.redo());
    QCOMPARE(doc.report().pages[1].bands[0].objects.size(), 1);

    QVERIFY2(doc.save(&error), qPrintable(error));
    ReportTemplate saved;
    QVERIFY2(LoadTemplateFile(path, &saved, &error), qPrintable(error));
    QCOMPARE(saved.pages[1].bands[0].objects.size(), 1);
    QVERIFY(saved.pages[0].bands[0].objects.isEmpty());
  }
};

HOTEL_TEST_MAIN(TestDesignDocument)
#include "tst_designdocument.moc"
