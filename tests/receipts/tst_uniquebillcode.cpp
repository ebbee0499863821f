// A receipt number is stored once: the unique index of new data files, older
// files brought up to it (or opened with their repeated numbers named), and
// saves that meet a number taken meanwhile.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "core/session.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/schemacatalog.h"
#include "data/settingsstore.h"
#include "receipts/receiptcalc.h"
#include "receipts/receiptload.h"
#include "receipts/receiptsave.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "sms/smssettings.h"
#include "support/controlnamed.h"
#include "support/testenv.h"

namespace {
// The yyyyMMdd date is the middle part of the rule numbers used below, which are SJ, then the
// date, then four digits.
QString today() { return QDate::currentDate().toString("yyyyMMdd"); }
int count(const QString &sql, const QVariantList &binds = {}) { return QueryValue(sql, binds).toInt(); }

// A failed lookup stops the whole run with qFatal instead of reading as a missing index.
bool indexExists(const QString &name) {
  bool exists = false;
  QString error;
  if (!IndexExists(DbConnection(), name, &exists, &error)) qFatal("index lookup: %s", qPrintable(error));
  return exists;
}

// Amounts are written in directly, 100 in every field, without the calculation helpers.
Receipt oneLineReceipt(const QString &billCode) {
  Receipt r = FreshReceipt(0);
  r.billCode = billCode;
  r.companyName = "张三";
  ReceiptLine l;
  l.room = "8101";
  l.qty = "1";
  l.price = "100";
  l.amt = "100.00";
  r.lines = {l};
  r.roomsTotal = 100;
  r.totalAmt = r.factAmt = "100";
  return r;
}

// Writes only a header and skips the store's number check. It seeds numbers that are already
// stored and takes a number behind a save's back.
void insertSale(qint64 id, const QString &code) {
  ExecSql("insert into ss_sale(saleid,billcode,companyname)values(?,?,'客户')", {id, code});
}

// Turns the open data file into one written by the previous version, with
// the given receipt numbers stored, and opens it again.
QStringList reopenAsVersion1With(const QStringList &codes) {
  // Replaces the unique index with the plain ix_ss_sale_billcode so repeated numbers can be
  // inserted. Marking the file as version 1 makes the reopen run the upgrade.
  ExecSql(QString("drop index ") + kUniqueBillCodeIndex);
  ExecSql("create index ix_ss_sale_billcode on ss_sale(billcode)");
  // The seeded receipts get ids 101, 102 and so on, in the order of codes.
  qint64 id = 100;
  for (const QString &c : codes) insertSale(++id, c);
  SetStoredSchemaVersion(1);
  QString error;
  if (!ReopenTestStore(&error)) qFatal("reopen failed: %s", qPrintable(error));
  return TheDatabase().OpenNotes();
}
}  // namespace

class TestUniqueBillCode : public QObject {
  Q_OBJECT
 private:
  // Two-decimal amounts, no printing after a save, and SMS sending set to Never.
  void settings() {
    LoadSystemSettings();
    CurrentSettings().amtpoint = 2;
    CurrentSettings().amtunit = "";
    CurrentSession().printAfterSave = false;
    CurrentSmsSettings().sendMoment = SmsSendMoment::Never;
  }

 private slots:
  void newFileRefusesARepeatedNumber() {
    TestAppDir dir;
    QVERIFY(indexExists(kUniqueBillCodeIndex));
    QVERIFY(!indexExists("ix_ss_sale_billcode"));
    QCOMPARE(StoredSchemaVersion(), kSchemaVersion);
    QVERIFY(TheDatabase().OpenNotes().isEmpty());
    insertSale(1, "SJ0001");
    // The unique index makes ExecSql throw DbError. Row 2 is not added, so only SJ0001 and SJ0002
    // remain.
    QVERIFY_THROWS_EXCEPTION(DbError, insertSale(2, "SJ0001"));
    insertSale(3, "SJ0002");
    QCOMPARE(count("select count(*) from ss_sale"), 2);
  }

  void olderFileWithoutRepeatsBecomesUnique() {
    TestAppDir dir;
    // With no repeats the upgrade swaps the plain index for the unique one, and opening leaves no
    // note.
    const QStringList notes = reopenAsVersion1With({"SJ0001", "SJ0002"});
    QVERIFY2(notes.isEmpty(), qPrintable(notes.join('\n')));
    QCOMPARE(StoredSchemaVersion(), kSchemaVersion);
    QVERIFY(indexExists(kUniqueBillCodeIndex));
    QVERIFY(!indexExists("ix_ss_sale_billcode"));
  }

  void olderFileWithRepeatsOpensAndNamesThem() {
    TestAppDir dir;
    // Ids 101 to 106: SJ0001 at 101 and 103, SJ0002 at 102, SJ0003 at 104, 105 and 106.
    const QStringList notes = reopenAsVersion1With({"SJ0001", "SJ0002", "SJ0001", "SJ0003", "SJ0003", "SJ0003"});
    // One note names each repeated number with its count. SJ0002 occurs once, so it is not named.
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes[0].contains("SJ0001（2张）") && notes[0].contains("SJ0003（3张）") && !notes[0].contains("SJ0002"),
             qPrintable(notes[0]));
    QCOMPARE(count("select count(*) from ss_sale"), 6);  // nothing lost
    // The plain index stays while repeats remain, yet the version is raised. The reopen below
    // shows that the unique index is tried again on every opening, whatever the version.
    QVERIFY(!indexExists(kUniqueBillCodeIndex));
    QVERIFY(indexExists("ix_ss_sale_billcode"));
    QCOMPARE(StoredSchemaVersion(), kSchemaVersion);

    // Saving still never adds a third SJ0001.
    settings();
    Receipt r = oneLineReceipt("SJ0001");
    QString message;
    // The save succeeds under another number, so SJ0001 still occurs twice.
    QVERIFY(StoreReceipt(r, false, &message));
    QCOMPARE(count("select count(*) from ss_sale where billcode='SJ0001'"), 2);

    // Once the operator removed the repeats, the next opening makes the
    // numbers unique.
    ExecSql("delete from ss_sale where saleid in (103,105,106)");
    QString error;
    QVERIFY(ReopenTestStore(&error));
    QVERIFY(TheDatabase().OpenNotes().isEmpty());
    QVERIFY(indexExists(kUniqueBillCodeIndex));
    QVERIFY(!indexExists("ix_ss_sale_billcode"));
  }

  void manyRepeatsAreCounted() {
    TestAppDir dir;
    QStringList codes;
    // D01 to D25, each stored twice.
    for (int i = 1; i <= 25; ++i)
      codes << QString("D%1").arg(i, 2, 10, QChar('0')) << QString("D%1").arg(i, 2, 10, QChar('0'));
    const QStringList notes = reopenAsVersion1With(codes);
    QCOMPARE(notes.size(), 1);
    // The note names D01 to D20 with their counts and sums up the other 5 repeated numbers in one
    // phrase.
    QVERIFY(notes[0].contains("D20（2张）"));
    QVERIFY(!notes[0].contains("D21（2张）"));
    QVERIFY2(notes[0].contains("另有5个编号重复"), qPrintable(notes[0]));
  }

  // The number shown was stored meanwhile (typed, or taken by another save):
  // the save takes the next free number and says which one it stored.
  void saveMeetingATakenNumberTakesTheNextFree_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("expected");
    const QString t = today();
    // The rule number is taken, so the next number in the day's sequence, 0002, is used.
    QTest::newRow("rule number taken") << "SJ" + t + "0001" << QStringList{"SJ" + t + "0001"} << "SJ" + t + "0002";
    // The number used is the one after the highest taken, 0004.
    QTest::newRow("rule numbers taken beyond it")
        << "SJ" + t + "0001" << QStringList{"SJ" + t + "0001", "SJ" + t + "0002", "SJ" + t + "0003"}
        << "SJ" + t + "0004";
    // A typed number outside the rule falls back to the day's first free rule number.
    QTest::newRow("typed number taken") << "A-7" << QStringList{"A-7"} << "SJ" + t + "0001";
  }
  void saveMeetingATakenNumberTakesTheNextFree() {
    QFETCH(QString, shown);
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    TestAppDir dir;
    settings();
    qint64 id = 100;
    for (const QString &c : stored) insertSale(++id, c);
    Receipt r = oneLineReceipt(shown);
    QString message;
    QVERIFY(StoreReceipt(r, false, &message));
    // StoreReceipt writes the number it actually stored back into the receipt.
    QCOMPARE(r.billCode, expected);
    QCOMPARE(message, QString("单据编号%1已被使用，本单已保存为%2。").arg(shown, expected));
    QCOMPARE(QueryValue("select billcode from ss_sale where saleid=?", {r.saleId}).toString(), expected);
    // The shown number is still held only by the receipt that had already stored it.
    QCOMPARE(count("select count(*) from ss_sale where billcode=?", {shown}), 1);
    // The log entry is written under the stored number.
    QCOMPARE(count("select count(*) from xt_log where billcode=?", {expected}), 1);

    // A free number is stored as shown, without a word.
    Receipt free = oneLineReceipt("FREE-1");
    // message still holds the previous text. A save that keeps its number empties it.
    QVERIFY(StoreReceipt(free, false, &message));
    QCOMPARE(free.billCode, QString("FREE-1"));
    QVERIFY(message.isEmpty());
  }

  void modifyRefusesTheNumberOfAnotherReceipt() {
    TestAppDir dir;
    settings();
    Receipt first = oneLineReceipt("SJ-A");
    Receipt second = oneLineReceipt("SJ-B");
    QString message;
    QVERIFY(StoreReceipt(first, false, &message));
    QVERIFY(StoreReceipt(second, false, &message));
    Receipt loaded;
    QVERIFY(LoadStoredReceipt(second.saleId, &loaded));
    // The number belongs to the first receipt. A modification is refused instead of renumbered.
    loaded.billCode = "SJ-A";
    loaded.remark = "改过";
    QVERIFY(!StoreReceipt(loaded, true, &message));
    QCOMPARE(message, QString("单据编号SJ-A已被其它单据使用，请换一个编号！"));
    // Neither the number nor the remark was written, so the refused save left the whole row
    // unchanged.
    QCOMPARE(
        QueryValue("select billcode||'/'||coalesce(remark,'') from ss_sale where saleid=?", {second.saleId}).toString(),
        QString("SJ-B/"));
    // Its own number, or a free one, is fine.
    loaded.billCode = "SJ-C";
    QVERIFY(StoreReceipt(loaded, true, &message));
    QCOMPARE(QueryValue("select billcode from ss_sale where saleid=?", {second.saleId}).toString(), QString("SJ-C"));
  }

  // The entry screen stores under the next free number and shows it.
  void entryScreenShowsTheNumberStored() {
    TestAppDir dir;
    settings();
    MessageRecorder messages;
    ReceiptEntryWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    DetailEntryFrame *f = w.DetailFrame();
    const QString shown = "SJ" + today() + "0001";
    // A new window proposes the day's first rule number.
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit1")->text(), shown);
    ControlNamed<DropBox>(f, "BoxCompany")->setText("张三");
    f->SetCell(0, "房号", "8101");
    f->SetCell(0, "数量", "1");
    f->SetCell(0, "单价", "100");
    f->SetCell(0, "房费", "100.00");
    // saleid 50 takes the shown number after the screen displayed it.
    insertSale(50, shown);  // another receipt takes the number meanwhile
    QVERIFY(f->SaveReceipt());
    const QString stored = "SJ" + today() + "0002";
    // After saving, both the field and BillNumber show the number that was stored.
    QCOMPARE(ControlNamed<QLineEdit>(f, "Edit1")->text(), stored);
    QCOMPARE(f->BillNumber(), stored);
    QCOMPARE(messages.last(), QString("单据编号%1已被使用，本单已保存为%2。").arg(shown, stored));
    QCOMPARE(QueryValue("select billcode from ss_sale where saleid=?", {f->SaleId()}).toString(), stored);
  }
};

HOTEL_TEST_MAIN(TestUniqueBillCode)
#include "tst_uniquebillcode.moc"
