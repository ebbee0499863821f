// Times the import of rooms from a workbook into an empty data file: writing
// is not timed; reading the .xlsx sheet and importing its records (each row
// checked for a duplicate room number and its unit, then inserted in a
// savepoint of its own, rows committed per slice as in the wizard) are timed
// apart. Two workbooks: 10,000 rooms with room numbers (or the count given
// as the first argument), then a fifth as many without room numbers, which
// draw theirs from the numbering rule (NextCode reads every stored code, so
// that case grows with the square of the count).
// Not part of ctest; run `build/bench_import [count]`.
#include <xlsxwriter.h>
#include <QElapsedTimer>
#include <cstdio>

#include "data/database.h"
#include "masterdata/import/importkinds.h"
#include "masterdata/import/importrun.h"
#include "masterdata/import/workbookfile.h"
#include "support/testenv.h"

namespace {

// Writes the rooms workbook, reads and imports it; prints the times.
bool runCase(const TestAppDir &dir, const char *label, int count, bool withCodes) {
  ExecSql(QStringLiteral("delete from aa_goods"));
  const QString path = dir.file(QStringLiteral("rooms.xlsx"));
  lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
  lxw_worksheet *ws = workbook_add_worksheet(wb, "rooms");
  const char *headings[] = {"房号", "名称", "类别", "楼层", "单位", "单价", "备注"};
  for (int c = 0; c < 7; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), headings[c], nullptr);
  for (int r = 1; r <= count; ++r) {
    if (withCodes) worksheet_write_string(ws, lxw_row_t(r), 0, QByteArray::number(100000 + r).constData(), nullptr);
    worksheet_write_string(ws, lxw_row_t(r), 1, "标准间", nullptr);
    worksheet_write_string(ws, lxw_row_t(r), 3, QByteArray::number(r % 30 + 1).append("楼").constData(), nullptr);
    worksheet_write_string(ws, lxw_row_t(r), 4, r % 3 ? "间/天" : "小时", nullptr);
    worksheet_write_number(ws, lxw_row_t(r), 5, 100 + r % 500, nullptr);
  }
  if (workbook_close(wb) != LXW_NO_ERROR) qFatal("bench: cannot write %s", qPrintable(path));

  QElapsedTimer clock;
  clock.start();
  WorkbookFile file;
  SheetTable table;
  QString error;
  if (!file.Open(path, &error) || !file.ReadSheet(0, &table, &error)) qFatal("bench: %s", qPrintable(error));
  const qint64 readMs = clock.elapsed();

  clock.restart();
  ImportRun run(ImportRooms, AutoMatchColumns(ImportKindOf(ImportRooms).fields, table.headings), table);
  run.RunToEnd();
  const qint64 importMs = clock.elapsed();
  const int stored = QueryValue(QStringLiteral("select count(*) from aa_goods")).toInt();
  std::printf("%s, %d rows: read %lld ms, import %lld ms (%.0f rows/s), stored %d, failed %d\n", label, count,
              static_cast<long long>(readMs), static_cast<long long>(importMs),
              importMs > 0 ? count * 1000.0 / double(importMs) : 0.0, stored, int(run.ErrorLines().size()));
  return stored == count;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  TestAppDir dir;
  const bool a = runCase(dir, "room numbers given", count, true);
  const bool b = runCase(dir, "room numbers from the rule", std::max(1, count / 5), false);
  return a && b ? 0 : 1;
}
