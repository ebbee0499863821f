// Amounts read one way on every screen: one stored receipt (198, 536.5,
// 0.125, a negative amount, quantities 2 and 1.5) opened in each screen that
// shows money, the cells of its amount columns read from the models, with
// two decimals and with none. Lists round; fields that may be saved again
// keep digits nobody typed away. The export keeps the numbers exact and
// gives them the amount's number format.
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>

#include "core/moneytext.h"
#include "core/systemsettings.h"
#include "data/database.h"
#include "data/listexport.h"
#include "data/settingsstore.h"
#include "masterdata/ui/masterlistview.h"
#include "masterdata/ui/roomlistwindow.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/entrywidgets.h"
#include "receipts/ui/receiptentrywindow.h"
#include "receipts/ui/receiptmodifydialog.h"
#include "reports/detailreportmodel.h"
#include "reports/receiptlistmodel.h"
#include "reports/summaryreport.h"
#include "reports/ui/detailreportwindow.h"
#include "reports/ui/receiptquerywindow.h"
#include "reports/ui/summaryreportwindow.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/viewexport.h"

namespace {

// Holds one cell's shown text and its text alignment as a plain int, so model data, table items
// and line edits can all be stored in the same map; alignment stays 0 when nothing was read.
struct Cell {
  QString text;
  int alignment = 0;
};
// "field" (first row), "row2:field" (second row), "totals:field".
using Cells = QMap<QString, Cell>;

// The only alignment any expected cell may have: right and vertically centred together, 0x0002 |
// 0x0080 = 130, so a cell aligned right but not centred (2) fails the comparison.
const int kRight = int(Qt::AlignRight | Qt::AlignVCenter);

// One receipt of today: room 101 (2 × 99 = 198) carries every amount of the
// receipt, room 102 (1.5 nights) none. Other fees were typed as 0.125, the
// discount is negative.
qint64 addReceipt() {
  // Every insert below runs between creating t and the t.Commit() at the end of the function.
  Transaction t;
  // The one key drawn here is used as saleid for the header and for both detail rows, which ties
  // the two lines to this receipt.
  const qint64 id = NextKey(QStringLiteral("ss_sale"));
  // Dates are stored as yyyy-MM-dd text of the current day, which is what the query window lists
  // when it is shown.
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  // Header amounts: amt 198, otheramt 0.125, yjamt 536.5, discamt -20; the stored total 754.63
  // equals 198 + 0.125 + 536.5 − (−20) = 754.625 rounded to cents. cnamt is a text field and
  // printqty a count of 0.
  ExecSql(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,amt,otheramt,"
                         "yjamt,discamt,totalamt,factamt,cnamt,printqty)values(?,0,?,?,?,?,?,?,?,?,?,?,?,0)"),
          {id, today, QStringLiteral("SJ0001"), QStringLiteral("系统管理员"), QStringLiteral("甲公司"), 198.0, 0.125,
           536.5, -20.0, 754.63, 754.63, QStringLiteral("柒佰伍拾肆元陆角叁分")});
  // The same statement text serves both detail rows; only the bound values differ.
  const QString sql = QStringLiteral(
      "insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,amt,otheramt,yjamt,"
      "discamt,totalamt,factamt)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  // Room 101: qty 2 at price 99 gives amt 198, and the line repeats every header amount, so line
  // and header views show the same numbers.
  ExecSql(sql, {NextKey(QStringLiteral("ss_saledetail")), id, QStringLiteral("101"), today + QStringLiteral(" 14:00"),
                QString(), 2.0, QStringLiteral("间"), 99.0, 198.0, 0.125, 536.5, -20.0, 754.63, 754.63});
  // Room 102: quantity 1.5 and every amount 0, so second rows show a fractional quantity and a
  // zero amount ("0.00" or "0").
  ExecSql(sql, {NextKey(QStringLiteral("ss_saledetail")), id, QStringLiteral("102"), today + QStringLiteral(" 14:00"),
                QString(), 1.5, QStringLiteral("间"), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  // Master rows for the two rooms: 101 at 99 and 102 at 536.5; the room pick list and rooms
  // screens show these prices, with 536.5 becoming 536.50 or 537.
  ExecSql(QStringLiteral("insert into aa_goods(goodsid,tablecode,name,unit_name,price)values(?,?,?,?,?)"),
          {NextKey(QStringLiteral("aa_goods")), QStringLiteral("101"), QStringLiteral("标准间"), QStringLiteral("间"),
           99.0});
  ExecSql(QStringLiteral("insert into aa_goods(goodsid,tablecode,name,unit_name,price)values(?,?,?,?,?)"),
          {NextKey(QStringLiteral("aa_goods")), QStringLiteral("102"), QStringLiteral("套房"), QStringLiteral("间"),
           536.5});
  // Committing before the return makes the rows readable by the windows that the callers open
  // next.
  t.Commit();
  return id;
}

// Models give the alignment as flags or as a plain number.
int alignmentOf(const QVariant &v) {
  // When the variant holds Qt::Alignment flags they are unpacked with value<>(); any other variant
  // goes through toInt(), which gives 0 for an invalid one.
  if (v.metaType() == QMetaType::fromType<Qt::Alignment>()) return int(v.value<Qt::Alignment>());
  return v.toInt();
}

// The cells of a model's rows under the names `names` gives its columns;
// the last row of a report is its totals row.
Cells modelCells(const QAbstractItemModel *m, const QStringList &names, bool totalsRow) {
  // Column c is keyed by names[c], so columns past the end of names are never read, and a repeated
  // name keeps the later column.
  Cells cells;
  const int rows = m->rowCount();
  for (int c = 0; c < names.size(); ++c) {
    auto take = [&](int row, const QString &key) {
      // Missing rows are skipped instead of read: a one-row model has no "row2:" keys, and with
      // totalsRow set its only row is also stored as "totals:".
      if (row < 0 || row >= rows) return;
      const QModelIndex i = m->index(row, c);
      cells[key] = {i.data().toString(), alignmentOf(i.data(Qt::TextAlignmentRole))};
    };
    take(0, names[c]);
    take(1, QStringLiteral("row2:") + names[c]);
    // A report with two rooms has three rows: row 0 gives "by_amt", row 1 "row2:by_amt" and row 2
    // "totals:by_amt".
    if (totalsRow) take(rows - 1, QStringLiteral("totals:") + names[c]);
  }
  return cells;
}

// Returns the columns' field names in order, so the modelCells name at index c is
// columns[c].field.
QStringList reportFields(const QList<ReportColumn> &columns) {
  QStringList fields;
  for (const ReportColumn &c : columns) fields << c.field;
  return fields;
}

// The entry frame's grid by column caption and its footer fields.
Cells frameCells(EntryFrameBase *frame) {
  Cells cells;
  // Grid cells are keyed by their header caption (数量, 单价, 房费 in the expectations); only the first
  // two rows are read, and cells without an item are left out.
  auto *grid = ControlNamed<QTableWidget>(frame, "StringGrid1");
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QString caption = grid->horizontalHeaderItem(c)->text();
    for (int r = 0; r < 2; ++r)
      if (const QTableWidgetItem *it = grid->item(r, c))
        cells[(r == 0 ? QString() : QStringLiteral("row2:")) + caption] = {it->text(), int(it->textAlignment())};
  }
  // The detail frame's footer fields, by their control names.
  const QList<QPair<QString, QLineEdit *>> footer = {{"otheramt", ControlNamed<QLineEdit>(frame, "Edit6")},
                                                     {"yjamt", ControlNamed<QLineEdit>(frame, "Edit11")},
                                                     {"discamt", ControlNamed<QLineEdit>(frame, "Edit12")},
                                                     {"totalamt", ControlNamed<QLineEdit>(frame, "Edit3")},
                                                     {"factamt", ControlNamed<QLineEdit>(frame, "Edit14")}};
  // Footer edits are keyed by field name rather than control name, so the same expected keys such
  // as "otheramt" fit the model screens and the frames.
  for (const auto &f : footer) cells[f.first] = {f.second->text(), int(f.second->alignment())};
  return cells;
}

// Builds the named screen on the stack and copies its cells before the window goes out of scope;
// an unknown name stops the whole run through qFatal.
Cells screenCells(const QString &screen, qint64 saleId) {
  if (screen == QLatin1String("query list") || screen == QLatin1String("query lines")) {
    ReceiptQueryWindow w;
    w.show();  // lists today's receipts
    if (screen == QLatin1String("query lines")) {
      QStringList fields;
      // Line columns are keyed by the header's Qt::UserRole data, which the expectations match
      // with field names such as qty and price.
      for (int c = 0; c < w.LineModel()->columnCount(); ++c)
        fields << w.LineModel()->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
      return modelCells(w.LineModel(), fields, false);
    }
    QStringList fields;
    for (const AppliedColumn &c : w.ListModel()->Columns()) fields << c.field;
    return modelCells(w.ListModel(), fields, false);
  }
  if (screen == QLatin1String("summary")) {
    SummaryReportWindow w;
    w.show();
    // With grouping by room the summary has a row per room and a totals row, so the expectations
    // find 2, 1.5 and their sum 3.5 under by_qty.
    w.SetGrouping(kByRoom);
    // The clear button is clicked before QueryClick, so the query runs with the cleared date
    // range.
    ControlNamed<QPushButton>(&w, "BtnNone")->click();  // 全清: every date
    w.QueryClick();
    return modelCells(w.Model(), reportFields(w.Model()->Columns()), true);
  }
  if (screen == QLatin1String("detail")) {
    DetailReportWindow w;
    w.show();
    ControlNamed<QPushButton>(&w, "BtnNone")->click();
    w.QueryClick();
    return modelCells(w.Model(), reportFields(w.Model()->Columns()), true);
  }
  if (screen == QLatin1String("modify")) {
    // The dialog is never shown; its frame is read right after it is constructed for this receipt
    // in the Detail layout.
    ReceiptModifyDialog w(saleId, ReceiptLayout::Detail);
    return frameCells(w.Frame());
  }
  if (screen == QLatin1String("entry copy")) {
    ReceiptEntryWindow w;
    w.show();
    // Copying the stored receipt into a fresh entry frame must give the same texts as the modify
    // dialog, so both screens use the same expected rows.
    w.DetailFrame()->CopyReceipt(saleId);
    return frameCells(w.DetailFrame());
  }
  if (screen == QLatin1String("room pick list")) {
    ReceiptEntryWindow w;
    w.show();
    // The focus and the typed key below need an active window; if it never becomes active the run
    // stops here instead of reading an empty list.
    if (!QTest::qWaitForWindowActive(&w)) qFatal("entry window not shown");
    auto *box = ControlNamed<QComboBox>(w.DetailFrame(), "BoxGoods");
    box->setFocus();
    QTest::keyClicks(box->lineEdit(), "1");  // both rooms
    // Pick list columns are keyed by display caption, so the price column is 单价; the expectations
    // put room 101 (99) in the first row and 102 (536.5) in the second.
    const QAbstractItemModel *m = ControlNamed<QTableView>(w.DetailFrame(), "GoodsDB")->model();
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c) captions << m->headerData(c, Qt::Horizontal).toString();
    return modelCells(m, captions, false);
  }
  if (screen == QLatin1String("rooms")) {
    auto *w = new RoomListWindow;
    // With delete-on-close turned off, the window is freed only by the delete below, after the
    // cells have been copied out of its model.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    const QAbstractItemModel *m = ControlNamed<MasterListView>(w, "ListView1")->Model();
    QStringList captions;
    for (int c = 0; c < m->columnCount(); ++c) captions << m->headerData(c, Qt::Horizontal).toString();
    const Cells cells = modelCells(m, captions, false);
    delete w;
    return cells;
  }
  // qFatal does not return, so this branch never needs a return value.
  qFatal("unknown screen");
}

// Prints one archive entry through "unzip -p" and returns its stdout after waiting up to 30
// seconds; no error is reported, so a failed run or a missing entry simply gives fewer bytes or
// none.
QByteArray unzipEntry(const QString &zip, const QString &entry) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
  p.waitForFinished(30000);
  return p.readAllStandardOutput();
}

}  // namespace

class TestMoneyFormat : public QObject {
  Q_OBJECT
 private slots:
  // Every screen runs with two decimals and with none. At 2, 0.125 lists as 0.13; at 0, 0.125
  // becomes 0, 536.5 becomes 537 and 754.63 becomes 755.
  void amountsReadOneWay_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("amtpoint");
    QTest::addColumn<QStringList>("expected");  // "cell=text"; amounts and quantities stand right
    const QStringList listed2 = {"amt=198.00",     "otheramt=0.13",   "yjamt=536.50",
                                 "discamt=-20.00", "totalamt=754.63", "factamt=754.63"};
    const QStringList listed0 = {"amt=198", "otheramt=0", "yjamt=537", "discamt=-20", "totalamt=755", "factamt=755"};
    // Prefixes the shared field names with the column names each report uses: "by_" in the
    // summary, "a." in the detail report.
    auto withPrefix = [](const QString &prefix, const QStringList &cells) {
      QStringList out;
      for (const QString &c : cells) out << prefix + c;
      return out;
    };
    QTest::newRow("query list, 2") << "query list" << 2 << listed2;
    QTest::newRow("query list, 0") << "query list" << 0 << listed0;
    // Quantities keep their own digits under either setting (2 and 1.5); the second row's amount
    // is room 102's zero.
    QTest::newRow("query lines, 2") << "query lines" << 2
                                    << QStringList{"qty=2", "price=99.00", "amt=198.00", "row2:qty=1.5",
                                                   "row2:amt=0.00"};
    QTest::newRow("query lines, 0") << "query lines" << 0
                                    << QStringList{"qty=2", "price=99", "amt=198", "row2:qty=1.5", "row2:amt=0"};
    // The totals row sums the exact values: 0.125 stays 0.125 until shown.
    QTest::newRow("summary, 2") << "summary" << 2
                                << withPrefix("by_", listed2) + withPrefix("totals:by_", listed2) +
                                       QStringList{"by_qty=2", "row2:by_qty=1.5", "totals:by_qty=3.5"};
    QTest::newRow("summary, 0") << "summary" << 0
                                << withPrefix("by_", listed0) + withPrefix("totals:by_", listed0) +
                                       QStringList{"by_qty=2", "row2:by_qty=1.5", "totals:by_qty=3.5"};
    QTest::newRow("detail, 2") << "detail" << 2
                               << withPrefix("a.", listed2) + withPrefix("totals:a.", listed2) +
                                      QStringList{"qty=2", "row2:qty=1.5", "price=99.00", "totals:qty=3.5"};
    QTest::newRow("detail, 0") << "detail" << 0
                               << withPrefix("a.", listed0) + withPrefix("totals:a.", listed0) +
                                      QStringList{"qty=2", "row2:qty=1.5", "price=99", "totals:qty=3.5"};
    // Fields that are saved again never lose a stored digit: 0.125 and
    // 536.5 stay whole where the decimals would round them.
    const QStringList frame2 = {"数量=2",       "单价=99.00",     "房费=198.00",     "row2:数量=1.5", "otheramt=0.125",
                                "yjamt=536.50", "discamt=-20.00", "totalamt=754.63", "factamt=754.63"};
    const QStringList frame0 = {"数量=2",      "单价=99",     "房费=198",        "row2:数量=1.5", "otheramt=0.125",
                                "yjamt=536.5", "discamt=-20", "totalamt=754.63", "factamt=754.63"};
    QTest::newRow("modify, 2") << "modify" << 2 << frame2;
    QTest::newRow("modify, 0") << "modify" << 0 << frame0;
    QTest::newRow("entry copy, 2") << "entry copy" << 2 << frame2;
    QTest::newRow("entry copy, 0") << "entry copy" << 0 << frame0;
    // The pick list and room list show the master price of room 102 in their second row and round
    // it like any other list.
    QTest::newRow("room pick list, 2") << "room pick list" << 2 << QStringList{"单价=99.00", "row2:单价=536.50"};
    QTest::newRow("room pick list, 0") << "room pick list" << 0 << QStringList{"单价=99", "row2:单价=537"};
    QTest::newRow("rooms, 2") << "rooms" << 2 << QStringList{"单价=99.00", "row2:单价=536.50"};
    QTest::newRow("rooms, 0") << "rooms" << 0 << QStringList{"单价=99", "row2:单价=537"};
  }
  // Settings are loaded before amtpoint is overwritten, so loading cannot reset the value under
  // test; the recorder exists before the receipt and screen are built, so any message shown
  // meanwhile fails the final check.
  void amountsReadOneWay() {
    QFETCH(QString, screen);
    QFETCH(int, amtpoint);
    QFETCH(QStringList, expected);
    TestAppDir dir;
    dir.loginAsAdmin();
    LoadSystemSettings();
    CurrentSettings().amtpoint = amtpoint;
    MessageRecorder messages;
    const qint64 saleId = addReceipt();

    const Cells cells = screenCells(screen, saleId);
    for (const QString &e : expected) {
      // Splitting at the first '=' keeps any further '=' in the expected text.
      const QString key = e.section(QLatin1Char('='), 0, 0);
      const QString text = e.section(QLatin1Char('='), 1);
      // A missing key fails with its name instead of comparing against an empty default Cell.
      QVERIFY2(cells.contains(key), qPrintable(QStringLiteral("no cell ") + key));
      QCOMPARE(cells[key].text, text);
      QVERIFY2(cells[key].alignment == kRight,
               qPrintable(key + QStringLiteral(" aligned ") + QString::number(cells[key].alignment)));
    }
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
  }

  // The rows expect the kind to come from the field name regardless of case or an "a." or "by_"
  // prefix, while cnamt, printqty and smsqty count as no number at all.
  void fieldsKnowTheirKind_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("kind");
    const int amount = int(NumberKind::Amount), quantity = int(NumberKind::Quantity), none = int(NumberKind::None);
    QTest::newRow("amt") << "amt" << amount;
    QTest::newRow("line's amt") << "a.amt" << amount;
    QTest::newRow("summed") << "by_factamt" << amount;
    QTest::newRow("price") << "price" << amount;
    QTest::newRow("upper case") << "A.TotalAmt" << amount;
    QTest::newRow("qty") << "qty" << quantity;
    QTest::newRow("summed qty") << "by_qty" << quantity;
    QTest::newRow("capitals") << "cnamt" << none;  // text, though its name ends in amt
    QTest::newRow("print count") << "printqty" << none;
    QTest::newRow("sms count") << "smsqty" << none;
    QTest::newRow("code") << "billcode" << none;
  }
  void fieldsKnowTheirKind() {
    QFETCH(QString, field);
    QFETCH(int, kind);
    QCOMPARE(int(NumberKindOfField(field)), kind);
  }

  // Rows cover rounding half away from zero in both signs (0.125 → 0.13, −0.125 → −0.13), no minus
  // sign on a rounded zero, the general format when amtpoint is −1, an exponent expanded in full,
  // and "-" or empty text passed through unchanged.
  void cellTexts_data() {
    QTest::addColumn<int>("amtpoint");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    const int amount = int(NumberKind::Amount), quantity = int(NumberKind::Quantity), none = int(NumberKind::None);
    QTest::newRow("2: 198") << 2 << amount << "198"
                            << "198.00";
    QTest::newRow("2: rounds half away") << 2 << amount << "0.125"
                                         << "0.13";
    QTest::newRow("2: negative") << 2 << amount << "-0.125"
                                 << "-0.13";
    QTest::newRow("2: no minus zero") << 2 << amount << "-0.001"
                                      << "0.00";
    QTest::newRow("0: 536.5") << 0 << amount << "536.5"
                              << "537";
    QTest::newRow("6") << 6 << amount << "1.5"
                       << "1.500000";
    QTest::newRow("not set: general") << -1 << amount << "536.50"
                                      << "536.5";
    QTest::newRow("exponent as read") << 2 << amount << "1e+15"
                                      << "1000000000000000.00";
    QTest::newRow("totals dash") << 2 << amount << "-"
                                 << "-";
    QTest::newRow("empty") << 2 << amount << ""
                           << "";
    QTest::newRow("quantity 2") << 2 << quantity << "2"
                                << "2";
    // Quantities drop trailing zeros whatever amtpoint is: "1.50" shows as "1.5" even at 0
    // decimals.
    QTest::newRow("quantity 1.50") << 0 << quantity << "1.50"
                                   << "1.5";
    QTest::newRow("other number") << 2 << none << "3"
                                  << "3";
  }
  void cellTexts() {
    QFETCH(int, amtpoint);
    QFETCH(int, kind);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Only amtpoint of the current settings is set; no TestAppDir is created for these rows.
    CurrentSettings().amtpoint = amtpoint;
    QCOMPARE(NumberCellText(NumberKind(kind), stored), shown);
  }

  // A field that is saved again shows the decimals unless they would drop a
  // stored digit.
  void editableAmounts_data() {
    QTest::addColumn<int>("amtpoint");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2: 536") << 2 << 536.0 << "536.00";
    QTest::newRow("2: 0.1 + 0.2") << 2 << 0.1 + 0.2 << "0.30";
    QTest::newRow("2: 0.125 kept") << 2 << 0.125 << "0.125";
    QTest::newRow("0: 536.5 kept") << 0 << 536.5 << "536.5";
    QTest::newRow("0: -20") << 0 << -20.0 << "-20";
    // With amtpoint −1, 198 shows without decimals.
    QTest::newRow("not set") << -1 << 198.0 << "198";
  }
  void editableAmounts() {
    QFETCH(int, amtpoint);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    CurrentSettings().amtpoint = amtpoint;
    QCOMPARE(EditableAmountText(stored), shown);
  }

  // Counts are no amounts: the print count of the query list stays "0".
  void countsStayWholeNumbers() {
    TestAppDir dir;
    LoadSystemSettings();
    CurrentSettings().amtpoint = 2;
    addReceipt();
    // The query list does not use the receipt id, so 0 is passed; unlike amountsReadOneWay, no
    // admin login happens first.
    const Cells cells = screenCells(QStringLiteral("query list"), 0);
    QCOMPARE(cells.value(QStringLiteral("printqty")).text, QString("0"));
    QCOMPARE(cells.value(QStringLiteral("billcode")).text, QString("SJ0001"));
  }

  void exportKeepsNumbersWithTheAmountFormat_data() {
    QTest::addColumn<int>("amtpoint");
    QTest::addColumn<QString>("numberFormat");  // of the amount cells
    QTest::addColumn<QStringList>("csvAmounts");
    // The CSV amounts follow the list's text at that setting; at 0 decimals 0.125 has no entry,
    // and at 3 decimals it shows exactly as 0.125.
    QTest::newRow("2") << 2 << "0.00" << QStringList{"\"536.50\"", "\"-20.00\"", "\"0.13\""};
    QTest::newRow("0") << 0 << "0" << QStringList{"\"537\"", "\"-20\""};
    QTest::newRow("3") << 3 << "0.000" << QStringList{"\"536.500\"", "\"-20.000\"", "\"0.125\""};
  }
  void exportKeepsNumbersWithTheAmountFormat() {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) QSKIP("unzip is not installed");
    QFETCH(int, amtpoint);
    QFETCH(QString, numberFormat);
    QFETCH(QStringList, csvAmounts);
    TestAppDir dir;
    LoadSystemSettings();
    CurrentSettings().amtpoint = amtpoint;
    addReceipt();
    ReceiptQueryWindow w;
    w.show();
    auto *list = ControlNamed<QTableView>(&w, "ListView1");
    // One table built from the list view and its header feeds both the workbook and the CSV
    // writer, so the two files share the same source.
    const ExportTable table = ExportTableFromView(list, list->horizontalHeader());

    const QString workbook = dir.file(QStringLiteral("list.xlsx"));
    QString error;
    QVERIFY2(WriteXlsx(table, workbook, &error), qPrintable(error));
    const QString sheet = QString::fromUtf8(unzipEntry(workbook, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString styles = QString::fromUtf8(unzipEntry(workbook, QStringLiteral("xl/styles.xml")));
    // The other fees go out exact, as a number, in a style with the format.
    const QRegularExpressionMatch cell =
        QRegularExpression(QStringLiteral("<c r=\"[A-Z]+2\" s=\"(\\d+)\"><v>0.125</v></c>")).match(sheet);
    QVERIFY2(cell.hasMatch(), qPrintable(sheet));
    const QString xfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    // Splitting on "<xf " leaves the text before the first xf at index 0, so style index n is
    // element n + 1; for example, s="3" selects element 4.
    const QString style = xfs.split(QStringLiteral("<xf ")).value(cell.captured(1).toInt() + 1);
    QVERIFY2(style.contains(QStringLiteral("applyNumberFormat=\"1\"")), qPrintable(style));
    // A style without numFmtId gives an empty id, which matches neither built-in and finds no
    // numFmt entry, so the comparison below fails.
    const QString id = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\"")).match(style).captured(1);
    // Excel's built-in 1 and 2 are "0" and "0.00"; others are listed in numFmts.
    const QString code = id == QLatin1String("1")   ? QStringLiteral("0")
                         : id == QLatin1String("2") ? QStringLiteral("0.00")
                                                    : QRegularExpression(QStringLiteral("<numFmt numFmtId=\"") + id +
                                                                         QStringLiteral("\" formatCode=\"([^\"]*)\""))
                                                          .match(styles)
                                                          .captured(1);
    QCOMPARE(code, numberFormat);

    // The text file has no number formats: amounts go as the screens show them.
    const QString csv = dir.file(QStringLiteral("list.csv"));
    QVERIFY2(WriteCsv(table, csv, &error), qPrintable(error));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString &amount : csvAmounts)
      QVERIFY2(text.contains(QLatin1Char(',') + amount + QLatin1Char(',')), qPrintable(amount + "\n" + text));
  }
};

HOTEL_TEST_MAIN(TestMoneyFormat)
#include "tst_moneyformat.moc"
