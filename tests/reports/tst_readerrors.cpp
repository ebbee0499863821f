// A damaged data file must not show as wrong figures: the query list, the
// summary and the detail report, and the master lists tell the operator about
// the read error and show no partial rows.
#include "data/database.h"
#include "masterdata/masterkind.h"
#include "masterdata/masterlist.h"
#include "masterdata/staffstore.h"
#include "reports/detailreport.h"
#include "reports/detailreportmodel.h"
#include "reports/receiptlistmodel.h"
#include "reports/summaryreport.h"
#include "support/damagedfile.h"
#include "support/testenv.h"

namespace {

bool toldReadError(MessageRecorder &rec) {
  const bool told = rec.messages.size() == 1 && rec.messages[0].kind == MsgKind::Error &&
                    rec.messages[0].text.startsWith(QStringLiteral("数据读取错误："));
  rec.clear();
  return told;
}

}  // namespace

class TestReadErrors : public QObject {
  Q_OBJECT
 private slots:
  void damagedTablesAreReportedNotShown_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("listFails");
    QTest::newRow("receipts") << "ss_sale" << true;
    // The list reads receipts only: it stays right and says nothing.
    QTest::newRow("lines") << "ss_saledetail" << false;
  }
  void damagedTablesAreReportedNotShown() {
    QFETCH(QString, table);
    QFETCH(bool, listFails);
    TestAppDir dir;
    FillReceipts(3000);
    QVERIFY(DamageRootPage(table));
    MessageRecorder rec;

    const ReportTable summary = RunSummaryReport(kByDate, SqlCondition());
    QVERIFY(summary.rows.isEmpty());
    QVERIFY2(toldReadError(rec), qPrintable(rec.texts().join('\n')));

    const ReportTable detail = RunDetailReport(SqlCondition(), 0, QString());
    QVERIFY(detail.rows.isEmpty());
    QVERIFY(toldReadError(rec));

    DetailReportModel detailModel;
    QVERIFY(!detailModel.Load(SqlCondition(), 0, QString()));
    QCOMPARE(detailModel.LineCount(), 0);
    QVERIFY(toldReadError(rec));

    ReceiptListModel list;
    SqlCondition all;
    all.And(QStringLiteral("a.saleid>0"));
    QCOMPARE(list.Load(all), !listFails);
    if (listFails) {
      QCOMPARE(list.rowCount(), 0);
      QVERIFY(toldReadError(rec));
    } else {
      QCOMPARE(list.rowCount(), 3000);
      QVERIFY(rec.messages.isEmpty());
    }
  }

  void damagedMasterTablesAreReported() {
    TestAppDir dir;
    // Rows the lists must read from the table itself, not only its index.
    for (int i = 1; i <= 3; ++i)
      ExecSql(QStringLiteral("insert into aa_company(companyid,tablecode,name)values(?,?,?)"),
              {i, QStringLiteral("KH%1").arg(i), QStringLiteral("客户%1").arg(i)});
    QVERIFY(DamageRootPage(QStringLiteral("aa_company")));
    QVERIFY(DamageRootPage(QStringLiteral("aa_staff")));
    MessageRecorder rec;
    QVector<MasterRow> customers;
    QVERIFY(!LoadMasterRows(CustomerKind(), AllRowsFilter(), &customers));
    QVERIFY(toldReadError(rec));
    QList<StaffRow> staff;
    QVERIFY(!LoadStaffList(&staff));
    QVERIFY(staff.isEmpty());
    QVERIFY(toldReadError(rec));
  }
};

HOTEL_TEST_MAIN(TestReadErrors)
#include "tst_readerrors.moc"
