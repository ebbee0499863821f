// Repair of a data file with damaged pages: every receipt whose leaf page is
// intact comes back, the lost ones are named, receipts that lost lines are
// kept and flagged, and lines whose receipt is lost are reported.
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include "admin/dbrepair.h"
#include "core/session.h"
#include "data/database.h"
#include "support/pagedamage.h"
#include "support/testenv.h"

namespace {

struct Generated {
  QMap<qint64, QString> numbers;       // saleid -> receipt number
  QMap<qint64, qint64> receiptOfLine;  // saledetailid -> saleid
};

// `receipts` receipts of one to three lines each, with marker texts that
// show on which page a row is stored.
Generated generate(int receipts) {
  Generated g;
  Transaction t;
  const qint64 firstSale = NextKeys("ss_sale", receipts);
  qint64 line = NextKeys("ss_saledetail", receipts * 3);
  for (int i = 0; i < receipts; ++i) {
    const qint64 saleid = firstSale + i;
    const QString number = QString("R-%1").arg(saleid, 5, 10, QChar('0'));
    RunSql("insert into ss_sale(saleid,billcode,billdate,companyname,factamt,remark)values(?,?,?,?,?,?)",
           {saleid, number, QString("2026-12-%1").arg(1 + i % 28, 2, 10, QChar('0')), QString("客户%1").arg(i % 50),
            100.5 + i, QString("SALE%1#").arg(saleid) + QString(800, 'x')});
    for (int l = 0; l <= i % 3; ++l, ++line) {
      RunSql("insert into ss_saledetail(saledetailid,saleid,tablecode,qty,price,amt,remark)values(?,?,?,?,?,?,?)",
             {line, saleid, QString::number(101 + l), 1, 50.25, 50.25, QString("LINE%1#").arg(line)});
      g.receiptOfLine.insert(line, saleid);
    }
    WriteLog(CurrentSession().operatorName, "【新增】单据", number, saleid, 1);
    g.numbers.insert(saleid, number);
  }
  if (!t.Commit()) return {};
  return g;
}

qint64 rootPage(const QString &name) {
  return QueryValue("select rootpage from sqlite_master where name=?", {name}).toLongLong();
}

QSet<qint64> keys(const QString &sql) {
  QSet<qint64> out;
  QSqlQuery q = ExecSql(sql);
  while (q.next()) out.insert(q.value(0).toLongLong());
  return out;
}

}  // namespace

class TestSalvageRepair : public QObject {
  Q_OBJECT
 private slots:
  // A leaf page and an interior page of the receipts, a leaf page of the
  // lines and a page of the receipt-number index are overwritten.
  void repairKeepsEveryIntactRowAndNamesTheLostOnes() {
    TestAppDir dir;
    dir.loginAsAdmin();
    const Generated g = generate(3000);
    QCOMPARE(g.numbers.size(), 3000);
    const int saleRoot = int(rootPage("ss_sale"));
    const int indexRoot = int(rootPage("ux_ss_sale_billcode"));
    const QString data = DataFilePath();
    TheDatabase().Close();

    SqlitePages pages(data);
    QVERIFY(pages.ok());
    const QMap<int, QList<int>> salePages = pages.markers("SALE");
    const QMap<int, QList<int>> linePages = pages.markers("LINE");
    QCOMPARE(pages.type(saleRoot), 0x05);
    int interior = 0;
    for (const int child : pages.children(saleRoot))
      if (pages.type(child) == 0x05) interior = child;
    QVERIFY2(interior, "the receipts should be three levels deep");
    const int saleLeaf = std::next(salePages.cbegin(), salePages.size() / 2).key();
    QSet<qint64> mayLoseReceipts;
    for (const int id : salePages.value(saleLeaf)) mayLoseReceipts.insert(id);
    const int receiptsOnLeaf = pages.cellCount(saleLeaf);
    // A page of lines whose receipts all stay.
    int lineLeaf = 0;
    for (auto it = linePages.cbegin(); it != linePages.cend() && !lineLeaf; ++it) {
      bool apart = it.key() > linePages.firstKey() + 5;
      for (const int line : it.value()) apart = apart && !mayLoseReceipts.contains(g.receiptOfLine.value(line));
      if (apart) lineLeaf = it.key();
    }
    QVERIFY(lineLeaf);
    QSet<qint64> mayLoseLines;
    for (const int id : linePages.value(lineLeaf)) mayLoseLines.insert(id);
    const int linesOnLeaf = pages.cellCount(lineLeaf);
    int indexPage = indexRoot;
    if (pages.type(indexRoot) == 0x02) indexPage = pages.children(indexRoot).at(1);
    QCOMPARE(pages.type(indexPage), 0x0A);
    for (const int page : {saleLeaf, interior, lineLeaf, indexPage}) QVERIFY(OverwritePage(data, pages.pageSize, page));
    QVERIFY(TheDatabase().Open(data, nullptr));

    const RepairReport report = RepairDataFile();
    const QString message = RepairMessage(report);
    QCOMPARE(int(report.outcome), int(RepairReport::Repaired));
    QVERIFY2(message.startsWith("修复成功！"), qPrintable(message));
    QCOMPARE(QueryValue("pragma integrity_check").toString(), QString("ok"));

    // Every receipt of an intact page is back, with its number.
    const QSet<qint64> present = keys("select saleid from ss_sale");
    QSet<qint64> lost;
    for (auto it = g.numbers.cbegin(); it != g.numbers.cend(); ++it)
      if (!present.contains(it.key())) lost.insert(it.key());
    QVERIFY(mayLoseReceipts.contains(lost));
    QCOMPARE(lost.size(), receiptsOnLeaf);
    QCOMPARE(QueryValue("select count(*) from ss_sale a where billcode='R-'||substr('0000'||saleid,-5)").toInt(),
             3000 - receiptsOnLeaf);
    // ... and the lost ones are reported by number.
    QCOMPARE(report.salvage.receipts.recovered, 3000 - receiptsOnLeaf);
    QCOMPARE(report.salvage.receipts.lost, receiptsOnLeaf);
    QVERIFY(report.salvage.receipts.lostKnown);
    QVERIFY2(message.contains(QString("收据：恢复%1张，丢失%2张").arg(3000 - receiptsOnLeaf).arg(receiptsOnLeaf)),
             qPrintable(message));
    for (const qint64 saleid : lost)
      QVERIFY2(message.contains(g.numbers.value(saleid)), qPrintable(g.numbers.value(saleid)));

    // Lines: those of the damaged page are gone, their receipts kept and
    // flagged in their log; lines of lost receipts are left out and reported.
    const QSet<qint64> linesPresent = keys("select saledetailid from ss_saledetail");
    QSet<qint64> flagged;
    int leftOut = 0;
    QSet<qint64> linesGone;
    for (auto it = g.receiptOfLine.cbegin(); it != g.receiptOfLine.cend(); ++it) {
      if (linesPresent.contains(it.key())) continue;
      if (lost.contains(it.value())) {
        ++leftOut;
        continue;
      }
      linesGone.insert(it.key());
      flagged.insert(it.value());
    }
    QVERIFY(mayLoseLines.contains(linesGone));
    QCOMPARE(linesGone.size(), linesOnLeaf);
    QCOMPARE(report.salvage.leftOutLines, leftOut);
    QVERIFY(leftOut > 0);
    QCOMPARE(QueryValue("select count(*) from ss_saledetail where saleid not in (select saleid from ss_sale)").toInt(),
             0);
    QCOMPARE(report.salvage.lines.lost, linesOnLeaf + leftOut);
    QCOMPARE(report.salvage.lines.recovered, linesPresent.size());
    QVERIFY(message.contains(QString("%1行明细所属的收据已丢失").arg(leftOut)));
    QCOMPARE(keys("select billid from xt_log where logflag=1 and opcontent like '【修复】单据明细不完整%'"), flagged);
    QCOMPARE(report.salvage.receiptsMissingLines.size(), flagged.size());
    for (const qint64 saleid : flagged) {
      QVERIFY(message.contains(g.numbers.value(saleid)));
      // The note says how many lines the receipt lost.
      const QString note =
          QueryValue("select opcontent from xt_log where billid=? and logflag=1 and opcontent like '【修复】%'",
                     {saleid})
              .toString();
      const int noted = QRegularExpression("丢失(\\d+)行明细").match(note).captured(1).toInt();
      QCOMPARE(QueryValue("select count(*) from ss_saledetail where saleid=?", {saleid}).toInt() + noted,
               int(std::count(g.receiptOfLine.cbegin(), g.receiptOfLine.cend(), saleid)));
    }
    // Master rows and the rest were counted; the staff are all there.
    QCOMPARE(report.salvage.masterRows.lost, 0);
    QVERIFY(report.salvage.masterRows.recovered >= 1);
    QVERIFY(message.contains("基础资料：恢复"));
    // The damaged file is kept; its message texts are kept above the figures.
    QCOMPARE(QDir(dir.file("自动备份数据")).entryList({"*修复前.bak"}).size(), 1);
    QVERIFY(message.indexOf("损坏的原数据文件已保存为：") < message.indexOf("恢复情况："));
  }
};

HOTEL_TEST_MAIN(TestSalvageRepair)
#include "tst_salvagerepair.moc"
