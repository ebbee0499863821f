// The receipt store's small writes work on the connection they are given
// (the SMS worker has its own) and touch only the receipt they name.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "data/database.h"
#include "receipts/receiptstore.h"
#include "support/testenv.h"

namespace {
// Connection name of the clone. cleanup removes it after every test function and data row, so the
// next test can clone under the same name.
const QString kSecond = QStringLiteral("receiptstore_second");

// Two receipts with two lines each.
void addReceipts() {
  // Sales 1 and 2 both start at printqty 3 and smsqty 5, so a rise of one reads as 4 or 6. Their
  // line ids are sale*10+line: 10, 11, 20 and 21.
  for (qint64 sale = 1; sale <= 2; ++sale) {
    ExecSql("insert into ss_sale(saleid,billcode,printqty,smsqty)values(?,?,3,5)", {sale, QString("SJ%1").arg(sale)});
    for (int line = 0; line < 2; ++line)
      ExecSql("insert into ss_saledetail(saledetailid,saleid,tablecode)values(?,?,'101')", {sale * 10 + line, sale});
  }
}

// A second connection to the same store, whichever engine it is.
QSqlDatabase secondConnection() { return QSqlDatabase::cloneDatabase(DbConnection(), kSecond); }

// The table name is joined into the SQL text, so only fixed table names are passed in.
int count(const QString &table, qint64 saleId) {
  return QueryValue("select count(*) from " + table + " where saleid=?", {saleId}).toInt();
}
}  // namespace

class ReceiptStoreTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { QSqlDatabase::removeDatabase(kSecond); }

  void countersRiseOnTheGivenConnection_data() {
    QTest::addColumn<bool>("sms");
    QTest::newRow("printed") << false;
    QTest::newRow("message sent") << true;
  }
  // Each row raises sale 2 once on the cloned connection, then reads both sales back through the
  // default connection.
  void countersRiseOnTheGivenConnection() {
    QFETCH(bool, sms);
    TestAppDir dir;
    addReceipts();
    {
      // Inside its own block, so this handle is gone before cleanup removes the connection name.
      QSqlDatabase db = secondConnection();
      QVERIFY(db.open());
      QVERIFY(sms ? CountReceiptSmsSent(db, 2) : CountReceiptPrinted(db, 2));
      db.close();
    }
    // The change made on the clone must be visible here, on the default connection.
    QSqlQuery q = ExecSql("select saleid,printqty,smsqty from ss_sale order by saleid");
    QVERIFY(q.next());
    // Sale 1 keeps 3 and 5: only the named receipt changes.
    QCOMPARE(q.value(1).toInt(), 3);
    QCOMPARE(q.value(2).toInt(), 5);
    QVERIFY(q.next());
    // Printing takes printqty from 3 to 4 and leaves smsqty at 5. Sending a message takes smsqty
    // from 5 to 6 and leaves printqty at 3.
    QCOMPARE(q.value(1).toInt(), sms ? 3 : 4);
    QCOMPARE(q.value(2).toInt(), sms ? 6 : 5);
  }

  void deletesOneReceiptWithItsLinesOrAll() {
    TestAppDir dir;
    addReceipts();
    // Deleting sale 1 removes its header and both of its lines. Sale 2 keeps one header and two
    // lines.
    QVERIFY(DeleteReceiptRows(DbConnection(), 1));
    QCOMPARE(count("ss_sale", 1), 0);
    QCOMPARE(count("ss_saledetail", 1), 0);
    QCOMPARE(count("ss_sale", 2), 1);
    QCOMPARE(count("ss_saledetail", 2), 2);
    QVERIFY(DeleteAllReceipts(DbConnection()));
    QCOMPARE(QueryValue("select count(*) from ss_sale").toInt(), 0);
    QCOMPARE(QueryValue("select count(*) from ss_saledetail").toInt(), 0);
  }

  void aFailedStatementIsReported() {
    TestAppDir dir;
    addReceipts();
    // The clone is never opened, so each statement fails. Every call below must report that
    // failure through its return value.
    QSqlDatabase closed = secondConnection();  // never opened
    QVERIFY(!CountReceiptPrinted(closed, 1));
    QVERIFY(!CountReceiptSmsSent(closed, 1));
    QVERIFY(!DeleteReceiptRows(closed, 1));
    QVERIFY(!DeleteAllReceipts(closed));
    // Sale 1 is still there on the default connection, so the failed delete changed nothing.
    QCOMPARE(count("ss_sale", 1), 1);
  }
};

HOTEL_TEST_MAIN(ReceiptStoreTest)
#include "tst_receiptstore.moc"
