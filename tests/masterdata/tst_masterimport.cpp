// Import of rooms, customers and payment methods from workbooks: stored
// rows, codes, mnemonic codes, categories, units, result lines, the error
// log, and a row whose insert fails.
#include <QSqlRecord>
#include <QTemporaryDir>

#include "core/session.h"
#include "data/billnumbering.h"
#include "data/database.h"
#include "data/listexport.h"
#include "masterdata/import/importkinds.h"
#include "masterdata/import/importlog.h"
#include "masterdata/import/importrun.h"
#include "masterdata/import/workbookfile.h"
#include "masterdata/namecode.h"
#include "masterdata/ui/roomlistwindow.h"
#include "masterfixture.h"
#include "support/controlnamed.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"
#include "workbookfixture.h"

namespace {

// Reads one sheet by index. Any open or read error stops the run with qFatal and the error text,
// so callers use the table directly.
SheetTable readSheet(const QString &path, int sheet) {
  WorkbookFile wb;
  QString error;
  SheetTable t;
  if (!wb.Open(path, &error) || !wb.ReadSheet(sheet, &t, &error))
    qFatal("cannot read %s: %s", qPrintable(path), qPrintable(error));
  return t;
}

// Imports the sheet with automatic matching; returns the run's lines.
QPair<QStringList, QStringList> importSheet(int mode, const SheetTable &table) {
  // Runs a whole import in the calling thread. Columns are mapped by AutoMatchColumns from the
  // kind's field labels and the sheet headings, and RunToEnd handles every record before the
  // success and error lines are read.
  ImportRun run(mode, AutoMatchColumns(ImportKindOf(mode).fields, table.headings), table);
  run.RunToEnd();
  return {run.SuccessLines(), run.ErrorLines()};
}

// Converts each result row to strings column by column so whole tables compare with QCOMPARE.
// Values go through QVariant::toString, so a stored 88.5 compares as "88.5".
QList<QStringList> rows(const QString &sql) {
  QList<QStringList> out;
  QSqlQuery q = ExecSql(sql);
  while (q.next()) {
    QStringList r;
    for (int i = 0; i < q.record().count(); ++i) r << q.value(i).toString();
    out << r;
  }
  return out;
}

// The data rows land on sheet rows 2 to 5. Row 3 names a category that no test adds; row 4 has no
// room number and a non-numeric price; row 5 repeats room 101 with fields left empty.
const QList<QStringList> kRoomRows = {{"房号", "名称", "类别", "楼层", "单位", "单价", "备注"},
                                      {"101", "标准间", "标准间", "1楼", "间/天", "168", ""},
                                      {"102", "豪华大床房", "无此类别", "1楼", "间/天", "88.5", "含早餐"},
                                      {"", "钟点房", "", "2楼", "小时", "abc", ""},
                                      {"101", "重复房", "", "", "", "50", ""}};

}  // namespace

class MasterImportTest : public QObject {
  Q_OBJECT
  QTemporaryDir files_;

 private slots:
  // Each columns list has one entry per room field giving the index of the heading matched to it,
  // or -1. For example, headings 备注, 房号, 单价 give field 0 index 1, field 5 index 2 and field 6
  // index 0.
  void autoMatch_data() {
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<int>>("columns");
    const QList<int> none{-1, -1, -1, -1, -1, -1, -1};
    QTest::newRow("labels without star") << QStringList{"备注", "房号", "单价"} << QList<int>{1, -1, -1, -1, -1, 2, 0};
    QTest::newRow("heading with star") << QStringList{"*房号", "*名称"} << QList<int>{0, 1, -1, -1, -1, -1, -1};
    // With a repeated heading the first column is taken.
    QTest::newRow("first of two") << QStringList{"名称", "名称"} << QList<int>{-1, 0, -1, -1, -1, -1, -1};
    // A heading that differs even by a leading space stays unmatched.
    QTest::newRow("no match") << QStringList{"房间号", " 名称"} << none;
  }
  void autoMatch() {
    QFETCH(QStringList, headings);
    QFETCH(QList<int>, columns);
    QCOMPARE(AutoMatchColumns(ImportKindOf(ImportRooms).fields, headings), columns);
  }

  // The same rooms from an .xlsx written here and from the .xls fixture.
  void rooms_data() {
    QTest::addColumn<QString>("path");
    const QString xlsx = files_.filePath(QStringLiteral("rooms.xlsx"));
    // The file is written into files_, which lives as long as the test object, so the path is
    // still valid when rooms() runs for this row.
    WriteXlsxWorkbook(xlsx, {{"房间资料", kRoomRows}});
    QTest::newRow("xlsx") << xlsx;
    QTest::newRow("xls") << QFINDTESTDATA("data/import_rooms.xls");
  }
  void rooms() {
    QFETCH(QString, path);
    TestAppDir app;
    // Only 标准间 exists as a category, so the 无此类别 room is stored with category id 0.
    const qint64 standard =
        AddCategory(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"), QStringLiteral("标准间"));
    const auto [ok, failed] = importSheet(ImportRooms, readSheet(path, 0));
    // goodsid 3 is the third stored room, the one from sheet row 4 with no room number.
    const QString generated = QueryValue("select tablecode from aa_goods where goodsid=3").toString();
    QVERIFY(!generated.isEmpty());
    QCOMPARE(ok, (QStringList{"导入成功！行(2)", "导入成功！行(3)", "导入成功！行(4)"}));
    QCOMPARE(failed, QStringList{"导入失败！行(5)房号重复！"});
    // The unknown category and the non-numeric price abc are both stored as 0, and each mnemonic
    // code comes from the name.
    QCOMPARE(
        rows("select tablecode,name,namecode,goodstypeid,floors,unit_name,price,remark from aa_goods order by goodsid"),
        (QList<QStringList>{{"101", "标准间", "BZJ", QString::number(standard), "1楼", "间/天", "168", ""},
                            {"102", "豪华大床房", MakeNameCode("豪华大床房"), "0", "1楼", "间/天", "88.5", "含早餐"},
                            {generated, "钟点房", "ZDF", "0", "2楼", "小时", "0", ""}}));
    // Each unit once, with its mnemonic code.
    QCOMPARE(rows("select name,namecode from aa_unit order by unitid"),
             (QList<QStringList>{{"间/天", MakeNameCode("间/天")}, {"小时", "XS"}}));
    // The key counter stands at 3, one per stored room; the refused repeat of 101 took no key.
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='aa_goods'").toInt(), 3);
    // The empty room number was the rule's next code at the time.
    ExecSql("delete from aa_goods where goodsid=3");
    // After that room is deleted, the rule yields the same code again.
    QCOMPARE(NextCode(RuleRooms), generated);
  }

  void customers_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The same CSV text is fed as UTF-8 and as GBK bytes, and both must give the same stored rows.
    const QString text = QStringLiteral(
        "*编号,*名称,类别,联系人,联系电话,地址,证件号码,备注\r\n"
        "C001,张三,常客,张先生,013800000001,北京市,110101199001011234,VIP\r\n"
        ",李四,没有的类别,,,,,\r\n"
        "C001,王五,,,,,,\r\n");
    QTest::newRow("utf-8") << text.toUtf8();
    QTest::newRow("gbk") << Gbk(text);
  }
  void customers() {
    QFETCH(QByteArray, bytes);
    TestAppDir app;
    const qint64 regular =
        AddCategory(QStringLiteral("aa_companytype"), QStringLiteral("companytypeid"), QStringLiteral("常客"));
    const QString path = files_.filePath(QStringLiteral("customers.csv"));
    QVERIFY(WriteBytes(path, bytes));
    const auto [ok, failed] = importSheet(ImportCustomers, readSheet(path, 0));
    // companyid 2 is 李四, whose empty number was filled with a generated code.
    const QString generated = QueryValue("select tablecode from aa_company where companyid=2").toString();
    QVERIFY(!generated.isEmpty());
    QCOMPARE(ok, (QStringList{"导入成功！行(2)", "导入成功！行(3)"}));
    // Sheet row 4 repeats C001 and is refused with the customer-number message.
    QCOMPARE(failed, QStringList{"导入失败！行(4)客户编号重复！"});
    QCOMPARE(rows("select tablecode,name,namecode,companytypeid,linkman,phone,adr,idcard,remark from aa_company order "
                  "by companyid"),
             (QList<QStringList>{{"C001", "张三", "ZS", QString::number(regular), "张先生", "013800000001", "北京市",
                                  "110101199001011234", "VIP"},
                                 {generated, "李四", "LS", "0", "", "", "", "", ""}}));
    ExecSql("delete from aa_company where companyid=2");
    QCOMPARE(NextCode(RuleCustomers), generated);
  }

  void paymentMethods() {
    TestAppDir app;
    // Payment methods are read from sheet index 1 of the same .xls fixture that holds the rooms on
    // sheet 0.
    const auto [ok, failed] = importSheet(ImportPaymentMethods, readSheet(QFINDTESTDATA("data/import_rooms.xls"), 1));
    QCOMPARE(ok, (QStringList{"导入成功！行(2)", "导入成功！行(3)"}));
    QCOMPARE(failed, QStringList{"导入失败！行(4)收款方式重复！"});
    QCOMPARE(rows("select name,namecode from aa_chargetype order by chargetypeid"),
             (QList<QStringList>{{"现金", "XJ"}, {"微信支付", "WX"}}));
  }

  // A row whose second insert fails leaves neither its room nor a used key;
  // the rows around it are imported.
  void failedInsertLeavesNothing() {
    TestAppDir app;
    // The trigger refuses only a unit named 坏. So row 3 fails after its room values pass the
    // checks, on the unit insert.
    AddRefusingTrigger("refuse_unit", "aa_unit", "insert", "new.name='坏'");
    SheetTable t;
    t.headings = QStringList{"房号", "单位", "楼层"};
    // Each record pairs a sheet row number with cells in heading order. Missing trailing cells,
    // such as 楼层 here, are left out.
    t.records = {{2, {"201", "间"}}, {3, {"坏房", "坏"}}, {4, {"", "间"}}};
    const auto [ok, failed] = importSheet(ImportRooms, t);
    QCOMPARE(ok, (QStringList{"导入成功！行(2)", "导入成功！行(4)"}));
    // A failed insert reports the row in 【】 brackets with no reason, unlike the duplicate lines.
    QCOMPARE(failed, QStringList{"导入失败！行【3】"});
    QCOMPARE(rows("select goodsid from aa_goods order by goodsid"), (QList<QStringList>{{"1"}, {"2"}}));
    QCOMPARE(QueryValue("select count(*) from aa_goods where tablecode='坏房'").toInt(), 0);
    QCOMPARE(QueryValue("select count(*) from aa_unit").toInt(), 1);
    // The room of sheet row 4 got goodsid 2 and the counter ends at 2, so the refused row kept no
    // key.
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='aa_goods'").toInt(), 2);
    // A text that looks like SQL is stored as it is.
    t.records = {{2, {"203", "", "O'Brien'); drop table aa_goods; --"}}};
    importSheet(ImportRooms, t);
    QCOMPARE(QueryValue("select floors from aa_goods where tablecode='203'").toString(),
             QStringLiteral("O'Brien'); drop table aa_goods; --"));
  }

  // Each run with failures appends its lines with one stamp; the file starts
  // with a single byte-order mark.
  void errorLog() {
    TestAppDir app;
    SheetTable t;
    t.headings = QStringList{"方式"};
    t.records = {{2, {"现金"}}, {3, {"现金"}}};
    // The first run stores 现金 from row 2 and refuses row 3. The second run refuses both rows,
    // since 现金 now exists, which makes three lines.
    importSheet(ImportPaymentMethods, t);
    importSheet(ImportPaymentMethods, t);
    // The log file is named after the current date.
    QFile f(AppFile("ErrorLog/" + QDate::currentDate().toString("yyyy-MM-dd") + ".txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    // The file is UTF-16 little-endian. Its FF FE mark appears once, so the second run appended
    // without writing another.
    QCOMPARE(bytes.count(QByteArray("\xFF\xFE")), 1);
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith("导入失败！行(3)收款方式重复！【"));
    QVERIFY(lines[1].startsWith("导入失败！行(2)收款方式重复！【"));
    QVERIFY(lines[2].startsWith("导入失败！行(3)收款方式重复！【"));
    // Each line ends with the stamp in 【yyyy-MM-dd hh:mm:ss】 form.
    QVERIFY(QRegularExpression("【\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d】$").match(lines[2]).hasMatch());
  }

  // The rooms list exported by the program comes back unchanged into an
  // empty data file.
  void exportedRoomsComeBack() {
    QList<QStringList> before;
    // The export is copied into files_, so it survives past the first inner scope and its own data
    // file.
    const QString copy = files_.filePath(QStringLiteral("exported.xlsx"));
    {
      TestAppDir app;
      const qint64 suite =
          AddCategory(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"), QStringLiteral("套房"));
      // The leading zero of 0101 and the decimal price check that export and import keep these
      // values as they stand.
      AddRecord(RoomKind(), {"0101", "标准间", "BZJ", "1楼", "间/天", "168", ""});
      AddRecord(RoomKind(), {"301", "商务套房", "SWTF", "3楼", "间/天", "588.5", "含早餐"}, suite);
      AddRecord(RoomKind(), {"302", "钟点房", "ZDF", "", "小时", "50", ""});
      // The open callback is swapped so the export opens nothing. The defaults are restored right
      // after the trigger so later exports are unaffected.
      ExportOptions o;
      o.open = [](const QString &) { return true; };
      SetDefaultExportOptions(o);
      RoomListWindow window;
      window.show();
      ControlNamed<QAction>(&window, "MenuItem3")->trigger();
      SetDefaultExportOptions(ExportOptions());
      QVERIFY(QFile::copy(AppFile("导出数据.xlsx"), copy));
      // Categories are compared by name through the join because their ids may differ between the
      // two data files.
      before = rows(
          "select a.tablecode,a.name,a.namecode,t.name,a.floors,a.unit_name,a.price,a.remark from aa_goods a "
          "left join aa_goodstype t on t.goodstypeid=a.goodstypeid order by a.tablecode");
    }
    TestAppDir app;
    // The fresh data file needs the 套房 category again so the imported suite row can be linked by
    // name.
    AddCategory(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"), QStringLiteral("套房"));
    const auto [ok, failed] = importSheet(ImportRooms, readSheet(copy, 0));
    QCOMPARE(failed, QStringList());
    QCOMPARE(ok.size(), 3);
    QCOMPARE(rows("select a.tablecode,a.name,a.namecode,t.name,a.floors,a.unit_name,a.price,a.remark from aa_goods a "
                  "left join aa_goodstype t on t.goodstypeid=a.goodstypeid order by a.tablecode"),
             before);
  }
};

HOTEL_TEST_MAIN(MasterImportTest)
#include "tst_masterimport.moc"
