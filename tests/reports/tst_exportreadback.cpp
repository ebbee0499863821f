// Export of the long lists (receipt query, detail report), written from one
// ordered read of the store: the workbook read back holds the cells the list
// shows, the same as a workbook written cell by cell from the list.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "core/session.h"
#include "data/database.h"
#include "data/listexport.h"
#include "reports/detailreportmodel.h"
#include "reports/receiptlistmodel.h"
#include "reports/reportfixture.h"
#include "reports/ui/detailreportwindow.h"
#include "reports/ui/receiptquerywindow.h"
#include "reports/xlsxread.h"
#include "support/testenv.h"
#include "widgets/viewexport.h"

namespace {

// Every sheet of a workbook as rows of texts, each padded to `columns`.
QList<QStringList> readBack(const QString &path, int columns) {
  QList<QStringList> rows;
  for (int sheet = 1;; ++sheet) {
    QList<QStringList> part;
    QString error;
    if (!ReadXlsxRows(path, sheet, 1000, &part, &error)) break;
    for (QStringList &r : part) {
      while (r.size() < columns) r << QString();
      rows << r;
    }
  }
  return rows;
}

// The list as the view shows it: captions, then the cells of every row.
QList<QStringList> shown(QTableView *view) {
  const ExportTable t = ExportTableFromView(view, view->horizontalHeader());
  QList<QStringList> rows{ExportCaptions(t)};
  for (int r = 0; r < t.rowCount; ++r) {
    QStringList cells;
    for (const QString &c : t.row(r)) cells << ExportCellText(c);
    rows << cells;
  }
  return rows;
}

ExportResult exportTo(const ExportTable &table, int rowsPerSheet) {
  ExportOptions o;
  o.open = [](const QString &) { return true; };
  o.rowsPerSheet = rowsPerSheet;
  return ExportListToExcel(table, o);
}

// Exports the view twice, from one read and cell by cell, and checks both
// workbooks read back as the list shows, header repeated on every sheet.
void checkExportOf(QTableView *view, int rowsPerSheet) {
  const ExportTable streamed = ExportTableFromView(view, view->horizontalHeader());
  QVERIFY(streamed.forEachRow);
  ExportTable cellByCell = streamed;
  cellByCell.forEachRow = nullptr;
  const ExportResult a = exportTo(streamed, rowsPerSheet);
  const ExportResult b = exportTo(cellByCell, rowsPerSheet);
  QCOMPARE(int(a.kind), int(ExportKind::Workbook));
  QCOMPARE(int(b.kind), int(ExportKind::Workbook));
  const int m = streamed.columnCount();
  const QList<QStringList> fromRead = readBack(a.path, m);
  QCOMPARE(fromRead, readBack(b.path, m));
  const QList<QStringList> list = shown(view);
  QList<QStringList> expected;
  for (int r = 1; r < list.size(); ++r) {
    if ((r - 1) % (rowsPerSheet - 1) == 0) expected << list.first();
    expected << list[r];
  }
  QCOMPARE(fromRead, expected);
}

}  // namespace

class TestExportReadBack : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    dir_.reset(new TestAppDir);
    dir_->loginAsAdmin();
  }
  void cleanup() { dir_.reset(); }

  void receiptListAsShown() {
    const QDate today = QDate::currentDate();
    const QStringList companies = {"甲", "乙\r\n二行", "", "O'Brien", "丙", "x\"y\"", "丁"};
    for (int i = 0; i < companies.size(); ++i)
      AddFixtureSale({today, QStringLiteral("Q-%1").arg(i), companies[i], "", "", "", "", "", 12.5 * i}, {});
    ReceiptQueryWindow form;
    form.resize(1000, 600);
    form.show();
    auto *view = ControlNamed<QTableView>(&form, "ListView1");
    QCOMPARE(form.ListModel()->rowCount(), companies.size());
    // Columns moved and hidden on screen, rows sorted by the company.
    view->horizontalHeader()->moveSection(0, 3);
    view->horizontalHeader()->hideSection(1);
    int company = -1;
    for (int i = 0; i < form.ListModel()->Columns().size(); ++i)
      if (form.ListModel()->Columns()[i].field == QStringLiteral("companyname")) company = i;
    QVERIFY(company >= 0);
    form.SortByColumn(company);
    checkExportOf(view, 4);

    // A receipt saved after the list was read is not in the list, nor in
    // the export.
    AddFixtureSale({today, "Q-new", "新", "", "", "", "", "", 1}, {});
    const ExportTable t = ExportTableFromView(view, view->horizontalHeader());
    int rows = 0;
    QString error;
    QVERIFY(t.forEachRow([&](const QStringList &) { ++rows; }, &error));
    QCOMPARE(rows, companies.size());
  }

  void detailReportAsShown() {
    const QDate today = QDate::currentDate();
    AddFixtureSale({today, "D-1", "甲", "", "", "", "现金", "", 0}, {{"101", 1, 50, 50}, {"102", 2, 30, 60}});
    AddFixtureSale({today, "D-2", "乙", "", "", "", "挂账", "", 0}, {{"103", 1, 5, 5}, {"104", 1, 7.25, 7.25}});
    DetailReportWindow form;
    form.resize(1100, 600);
    form.show();
    QCOMPARE(form.Model()->rowCount(), 5);
    form.SortByColumn(ReportColumnOf(form.Model()->Columns(), "a.amt"));
    checkExportOf(ControlNamed<QTableView>(&form, "ListView1"), 3);
  }

  void failedReadIsNoExport() {
    MessageRecorder rec;
    ExportTable t = ExportTable::FromRows({"客户名称"}, {100}, {false}, {{"甲"}, {"乙"}});
    t.forEachRow = [](const ExportRowSink &take, QString *error) {
      take({"甲"});
      *error = QStringLiteral("disk I/O error");
      return false;
    };
    const ExportResult r = exportTo(t, 1048576);
    QCOMPARE(int(r.kind), int(ExportKind::Failed));
    QVERIFY(r.error.contains("disk I/O error"));
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(QDir(CurrentSession().appPath).entryList({"*.xlsx", "*.csv", "*.part"}, QDir::Files | QDir::Hidden),
             QStringList());
  }

 private:
  std::unique_ptr<TestAppDir> dir_;
};

HOTEL_TEST_MAIN(TestExportReadBack)
#include "tst_exportreadback.moc"
