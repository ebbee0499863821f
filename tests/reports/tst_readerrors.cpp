// A damaged data file must not show as wrong figures: the query list, the
// summary and the detail report tell the operator about the read error and
// show no partial rows.
#include <QFile>
#include <QSqlQuery>

#include "data/sharedm.h"
#include "reports/detailreport.h"
#include "reports/detailreportmodel.h"
#include "reports/receiptlistmodel.h"
#include "reports/summaryreport.h"
#include "support/testenv.h"

namespace {

// Enough receipts that each table spans many pages under an interior root.
void fill(int receipts) {
  Transaction t;
  QSqlQuery head = NewQuery();
  QVERIFY(head.prepare(QStringLiteral(
      "insert into ss_sale(saleid,billtype,billdate,billcode,companyname,factamt)values(?,0,?,?,?,?)")));
  QSqlQuery line = NewQuery();
  QVERIFY(line.prepare(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,"
                                      "price,amt,factamt)values(?,?,?,'2026-12-01 14:00','2026-12-02 12:00',1,?,?,?)")));
  for (int i = 1; i <= receipts; ++i) {
    head.addBindValue(i);
    head.addBindValue(QStringLiteral("2026-12-01"));
    head.addBindValue(QStringLiteral("SJ%1").arg(i, 8, 10, QLatin1Char('0')));
    head.addBindValue(QStringLiteral("青禾贸易有限公司第%1分公司").arg(i));
    head.addBindValue(300);
    QVERIFY(head.exec());
    for (int k = 0; k < 3; ++k) {
      line.addBindValue(i * 3 + k);
      line.addBindValue(i);
      line.addBindValue(QString::number(8101 + k));
      for (int n = 0; n < 3; ++n) line.addBindValue(100);
      QVERIFY(line.exec());
    }
  }
  QVERIFY(t.Commit());
}

// Overwrites the root page of a table with bytes no page can hold, with the
// data file closed so no cached copy hides the damage.
void damageRootPage(const QString &table) {
  const QString path = ShareDM1().FilePath();
  const qint64 pageSize = QueryValue(QStringLiteral("pragma page_size")).toLongLong();
  const qint64 root =
      QueryValue(QStringLiteral("select rootpage from sqlite_master where type='table' and name=?"), {table}).toLongLong();
  QVERIFY(root > 1);
  ShareDM1().Close();
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.seek((root - 1) * pageSize));
  QVERIFY(f.write(QByteArray(int(pageSize), '\xff')) == pageSize);
  f.close();
  QString error;
  QVERIFY2(ShareDM1().Open(path, &error), qPrintable(error));
}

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
    fill(3000);
    damageRootPage(table);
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
};

HOTEL_TEST_MAIN(TestReadErrors)
#include "tst_readerrors.moc"
