// Times the receipt query window "单据查询" over a large receipt store. Fills
// a temporary data file with receipts of three room lines each (one million
// by default, or the count given as the first argument), then times what the
// operator does -- opening it, "全部业务", "本月业务", a quick search by
// customer name, selecting a receipt, sorting, exporting -- each against the
// bare statements of the same work through SQLite's C API on a second
// connection to the same file: a list's keys in order and its first page of
// cells; a receipt's lines; the export's rows written by libxlsxwriter.
// Last, the verified backup of the file against a bare online backup.
// Program and bare runs alternate; each line gives medians of the pairs.
// Not part of ctest; see bench/run.sh.
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchcompare.h"
#include "querywindowdriver.h"

#include "data/database.h"
#include "data/gridconfig.h"
#include "data/listexport.h"
#include "data/verifiedbackup.h"
#include "reports/querycondition.h"
#include "reports/receiptlistmodel.h"
#include "reports/ui/receiptquerywindow.h"
#include "support/controlnamed.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {

using bench::check;

constexpr int kLinesPerReceipt = 3;
constexpr int kReceiptsPerDay = 900;
constexpr int kPageRows = 256;  // what the list model reads per page

const QStringList kCompanies = {QStringLiteral("杭州西湖贸易有限公司"), QStringLiteral("张伟"),
                                QStringLiteral("宁波远航物流"),         QStringLiteral("O'Brien 酒店"),
                                QStringLiteral("绍兴黄酒集团"),         QStringLiteral("李娜")};

// Older receipts first, about 900 a day, the newest ones today.
void fill(int receipts) {
  const QDate today = QDate::currentDate();
  Transaction t;
  QSqlQuery head = NewQuery();
  check(head.prepare(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,linkman,"
                                    "phone,amt,totalamt,factamt,printqty)values(?,0,?,?,?,?,?,?,?,?,?,?)")),
        head);
  QSqlQuery line = NewQuery();
  check(line.prepare(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,"
                                    "unit_name,price,amt,remark)values(?,?,?,?,?,1,'天',?,?,?)")),
        line);
  qint64 lineId = 0;
  for (int i = 1; i <= receipts; ++i) {
    const QDate d = today.addDays(-(receipts - i) / kReceiptsPerDay);
    const QString date = d.toString(QStringLiteral("yyyy-MM-dd"));
    const QString next = d.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const double price = 100 + i % 500;
    head.addBindValue(i);
    head.addBindValue(date);
    head.addBindValue(
        QStringLiteral("SJ%1%2").arg(d.toString(QStringLiteral("yyyyMMdd"))).arg(i, 7, 10, QLatin1Char('0')));
    head.addBindValue(QStringLiteral("管理员"));
    head.addBindValue(kCompanies[i % kCompanies.size()] + QString::number(i % 1000));
    head.addBindValue(QStringLiteral("联系人"));
    head.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
    head.addBindValue(price * kLinesPerReceipt);
    head.addBindValue(price * kLinesPerReceipt);
    head.addBindValue(price * kLinesPerReceipt);
    head.addBindValue(i % 3 == 0 ? 1 : 0);
    check(head.exec(), head);
    for (int k = 0; k < kLinesPerReceipt; ++k) {
      line.addBindValue(++lineId);
      line.addBindValue(i);
      line.addBindValue(QString::number(8101 + (i * kLinesPerReceipt + k) % 300));
      line.addBindValue(date + QStringLiteral(" 14:00"));
      line.addBindValue(next + QStringLiteral(" 12:00"));
      line.addBindValue(price);
      line.addBindValue(price);
      line.addBindValue(k == 0 ? QStringLiteral("含早餐") : QString());
      check(line.exec(), line);
    }
  }
  ExecSql(QStringLiteral("insert or replace into xt_tablekey(tablename,maxkey)values('ss_sale',?),('ss_saledetail',?)"),
          {receipts, lineId});
  if (!t.Commit()) qFatal("bench: commit failed");
  ExecSql(QStringLiteral("analyze"));
}

// The listed cells: the hidden values, then the configured columns.
QString listFields(const QList<AppliedColumn> &columns) {
  QString fields = QStringLiteral("a.saleid,a.billcode,a.printqty,a.billtype");
  for (const AppliedColumn &c : columns)
    fields += QLatin1Char(',') + (c.field.contains(QLatin1Char('.')) ? c.field : QStringLiteral("a.") + c.field);
  return fields;
}

// The bare work of a list: its keys in order, then the first page of cells.
struct BareList {
  BareList(sqlite3 *db, const SqlCondition &c, const QString &fields, const QString &order)
      : keys(db, QStringLiteral("select a.saleid from ss_sale a where 1=1 and ") + c.sql +
                     QStringLiteral(" order by ") + order),
        page(db, QStringLiteral("select ") + fields + QStringLiteral(" from ss_sale a where 1=1 and ") + c.sql +
                     QStringLiteral(" order by ") + order + QStringLiteral(" limit %1").arg(kPageRows)) {
    keys.values(c.binds);
    page.values(c.binds);
  }
  void run() {
    keys.runKeys();
    page.run();
  }
  bench::Bare keys;
  bench::Bare page;
};

using bench::chooseRange;
using bench::paint;
using bench::searchCustomer;

// The export's bare counterpart: the same rows read by one statement and
// written with libxlsxwriter in the same formats, numbers as numbers.
void bareExport(sqlite3 *db, const SqlCondition &c, const QList<AppliedColumn> &columns, const QString &path) {
  QString fields;
  for (const AppliedColumn &col : columns)
    fields += (fields.isEmpty() ? QString() : QStringLiteral(",")) +
              (col.field.contains(QLatin1Char('.')) ? col.field : QStringLiteral("a.") + col.field);
  bench::Bare rows(db, QStringLiteral("select ") + fields + QStringLiteral(" from ss_sale a where 1=1 and ") + c.sql +
                           QStringLiteral(" order by a.saleid desc"));
  rows.values(c.binds);
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;
  lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
  lxw_format *header = workbook_add_format(book);
  format_set_align(header, LXW_ALIGN_CENTER);
  format_set_bg_color(header, 0x808080);
  format_set_pattern(header, LXW_PATTERN_SOLID);
  format_set_border(header, LXW_BORDER_THIN);
  lxw_format *textCell = workbook_add_format(book);
  format_set_num_format(textCell, "@");
  format_set_border(textCell, LXW_BORDER_THIN);
  lxw_format *plainCell = workbook_add_format(book);
  format_set_border(plainCell, LXW_BORDER_THIN);
  lxw_worksheet *sheet = workbook_add_worksheet(book, "数据表1");
  std::vector<bool> text, number;
  for (int k = 0; k < columns.size(); ++k) {
    text.push_back(IsTextColumnCaption(columns[k].caption));
    number.push_back(!text.back() && columns[k].rightAligned);
    worksheet_set_column(sheet, k, k, columns[k].width / 10 + 4, text.back() ? textCell : plainCell);
    worksheet_write_string(sheet, 0, k, columns[k].caption.toUtf8().constData(), header);
  }
  sqlite3_stmt *st = rows.statement();
  lxw_row_t row = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++row;
    for (int k = 0; k < columns.size(); ++k) {
      const int type = sqlite3_column_type(st, k);
      lxw_format *format = text[k] ? textCell : plainCell;
      if (number[k] && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
        worksheet_write_number(sheet, row, k, sqlite3_column_double(st, k), plainCell);
      } else {
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
        if (!t || !*t)
          worksheet_write_blank(sheet, row, k, format);
        else
          worksheet_write_string(sheet, row, k, t, format);
      }
    }
  }
  sqlite3_reset(st);
  if (workbook_close(book) != LXW_NO_ERROR) qFatal("bench: the bare workbook was not written");
  QFile::remove(path);
}

// The verified backup (the exit and manual backups) against a bare online
// backup of the whole file in one step, without journal or sync. Two lines:
// the copy alone (until the progress reaches its end), and the whole backup
// with its integrity check, row counts, sync and rename.
void backupAgainstBare(const QString &source) {
  const QString target = QDir::temp().filePath(QStringLiteral("bench-backup.sqlite"));
  const QString bareTarget = QDir::temp().filePath(QStringLiteral("bench-backup-bare.sqlite"));
  auto bare = [&] {
    QFile::remove(bareTarget);
    sqlite3 *from = nullptr, *to = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_open(QFile::encodeName(bareTarget).constData(), &to) != SQLITE_OK)
      bench::fail(to ? to : from, "open for the backup");
    // The fastest bare copy.
    sqlite3_exec(to, "pragma journal_mode=off", nullptr, nullptr, nullptr);
    sqlite3_exec(to, "pragma synchronous=off", nullptr, nullptr, nullptr);
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE || sqlite3_backup_finish(b) != SQLITE_OK)
      bench::fail(to, "backup");
    sqlite3_close(to);
    sqlite3_close(from);
  };
  std::vector<double> copy, whole, plain, copyRatio, wholeRatio;
  for (int i = 0; i <= 3; ++i) {
    QElapsedTimer t;
    double copied = 0;
    t.start();
    QString error;
    if (!WriteVerifiedBackup(source, target, &error, [&](int permille) {
          if (permille >= 1000 && copied == 0) copied = t.nsecsElapsed() / 1e6;
        }))
      qFatal("bench: backup failed: %s", qPrintable(error));
    const double all = t.nsecsElapsed() / 1e6;
    const double b = bench::msOf(bare);
    if (i == 0) continue;  // the first pair warms the caches
    copy.push_back(copied);
    whole.push_back(all);
    plain.push_back(b);
    copyRatio.push_back(copied / b);
    wholeRatio.push_back(all / b);
  }
  std::printf("%-34s program %9.3f ms  bare %9.3f ms  ratio %6.2fx  (goal <= 1.1x)\n", "backup: copy",
              bench::median(copy), bench::median(plain), bench::median(copyRatio));
  std::printf("%-34s program %9.3f ms  bare %9.3f ms  ratio %6.2fx\n", "backup: copy and check", bench::median(whole),
              bench::median(plain), bench::median(wholeRatio));
  QFile::remove(target);
  QFile::remove(bareTarget);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int receipts = bench::receiptCount(argc, argv, 1000000);
  TestAppDir dir;
  SetBusyHintHandler([](bool, const QString &) {});
  QElapsedTimer timer;
  timer.start();
  fill(receipts);
  std::printf("filled %d receipts with %d lines in %lld ms\n\n", receipts, receipts * kLinesPerReceipt,
              timer.elapsed());
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(qPrintable(TheDatabase().FilePath()), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    bench::fail(db, "open");

  const QDate today = QDate::currentDate();
  const QList<AppliedColumn> listColumns = [] {
    QList<AppliedColumn> shown;
    for (const AppliedColumn &c : AppliedGridColumns(kGridQueryList))
      if (IsPlainFieldName(c.field)) shown << c;
    return shown;
  }();
  const QString fields = listFields(listColumns);
  const QString newestFirst = QStringLiteral("a.saleid desc");

  // Opening the window: today's receipts, the first selected.
  std::unique_ptr<ReceiptQueryWindow> form;
  {
    BareList bare(db, RangeCondition(QueryRange::Today, today), fields, newestFirst);
    bench::compare(
        "query: open (today)",
        [&] {
          form.reset(new ReceiptQueryWindow);
          form->resize(1200, 700);
          form->show();
          paint(*form);
        },
        [&] { bare.run(); }, 0, 5);  // builds the window too: compare across sizes
  }
  {
    BareList bare(db, RangeCondition(QueryRange::All, today), fields, newestFirst);
    bench::compare(
        "query: all (全部业务)", [&] { chooseRange(*form, QueryRange::All); }, [&] { bare.run(); }, 1.3, 5,
        [&] { chooseRange(*form, QueryRange::Today); });
  }
  {
    BareList bare(db, RangeCondition(QueryRange::ThisMonth, today), fields, newestFirst);
    bench::compare(
        "query: this month after all", [&] { chooseRange(*form, QueryRange::ThisMonth); }, [&] { bare.run(); }, 1.3, 5,
        [&] { chooseRange(*form, QueryRange::All); });
  }
  // A customer name matches inside the text ("like '%…%'"), so every
  // receipt of the range is looked at.
  const QString customer = QStringLiteral("宁波远航物流12");
  for (QueryRange range : {QueryRange::ThisMonth, QueryRange::All}) {
    SqlCondition search;
    QuickSearchCondition(3, customer, range, today, &search);
    BareList bare(db, search, fields, newestFirst);
    bench::compare(
        range == QueryRange::All ? "query: customer search, all" : "query: customer search, month",
        [&] { searchCustomer(*form, customer); }, [&] { bare.run(); }, 1.3, 5, [&] { chooseRange(*form, range); });
  }

  // Selecting receipts of the full list loads their lines below.
  chooseRange(*form, QueryRange::All);
  const int rows = form->ListModel()->rowCount();
  {
    QString lineFields = QStringLiteral("saleid,saledetailid");
    for (const AppliedColumn &c : AppliedGridColumns(kGridEntryLines))
      if (IsPlainFieldName(c.field)) lineFields += QLatin1Char(',') + c.field;
    bench::Bare lines(db, QStringLiteral("select ") + lineFields +
                              QStringLiteral(" from ss_saledetail where 1=1 and saleid=? order by saledetailid asc"));
    const QList<int> picks = {rows / 2, rows / 3, rows - 1};
    int pick = 0;
    int barePick = 0;
    bench::compare(
        "query: select a receipt (lines)",
        [&] {
          ControlNamed<QTableView>(form.get(), "ListView1")->selectRow(picks[pick++ % picks.size()]);
          paint(*form);
        },
        [&] { lines.integer(1, form->ListModel()->SaleId(picks[barePick++ % picks.size()])).run(); }, 0, 5);
  }

  // Sorting the full list by the received amount.
  {
    int factColumn = 0;
    for (int i = 0; i < listColumns.size(); ++i)
      if (listColumns[i].field == QStringLiteral("factamt")) factColumn = i;
    BareList bare(db, RangeCondition(QueryRange::All, today), fields,
                  QStringLiteral("cast(a.factamt as real) desc,a.saleid desc"));
    bench::compare(
        "query: sort all by amount",
        [&] {
          form->SortByColumn(factColumn);
          paint(*form);
        },
        [&] { bare.run(); }, 1.3, 5);
  }

  // Export of a list of up to 100,000 receipts.
  {
    const int exported = qMin(receipts, 100000);
    SqlCondition newest;
    newest.And(QStringLiteral("a.saleid>?"), {receipts - exported});
    ExportOptions options;
    options.open = [](const QString &path) { return QFile::remove(path); };
    SetDefaultExportOptions(options);
    const QString barePath = QDir::temp().filePath(QStringLiteral("bench-export.xlsx"));
    const QByteArray what =
        QStringLiteral("query: export %1 rows x %2 columns").arg(exported).arg(listColumns.size()).toUtf8();
    bench::compare(
        what.constData(), [&] { form->ExportList(); }, [&] { bareExport(db, newest, listColumns, barePath); }, 1.3, 3,
        [&] {
          form->ListModel()->Load(newest);
          paint(*form);
        });
  }
  form.reset();
  sqlite3_close(db);
  backupAgainstBare(TheDatabase().FilePath());
  return 0;
}
