/*
 * Writes a shown list to a file and opens it. ExportListToExcel picks a path (from the chooser or
 * FreeExportPath) and tries the workbook writer up to twice. After that it falls back to WriteCsv,
 * logs each failure through WriteExcelErrorLog and tells the user through ShowHint. Both writers
 * take rows through forEachRow, which uses the table's one-pass reader when set, else row(r) for
 * each index, and fits every row to the caption count. Default options and the installed chooser
 * sit in function-local statics that all later exports read.
 */
#include "data/listexport.h"

#include <xlsxwriter.h>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

#include "core/session.h"
#include "data/daylog.h"
#include "data/messages.h"
#include "data/ownerfiles.h"
#include "data/progresshook.h"

namespace {

const QString kProcessingExcel = QStringLiteral("正在处理Excel，请稍候......");
const QString kProcessingData = QStringLiteral("正在处理数据，请稍候......");

ExportOptions &defaults() {
  static ExportOptions options;
  return options;
}

ExportPathChooser &installedChooser() {
  static ExportPathChooser chooser;
  return chooser;
}

bool openWithDesktop(const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

// The cells of one row, padded or cut to the column count.
QStringList fitted(QStringList cells, int columns) {
  while (cells.size() < columns) cells.append(QString());
  if (cells.size() > columns) cells = cells.mid(0, columns);
  return cells;
}

// Every row of the table in order, each fitted to the column count: in one
// pass from the table's reader when it has one, else row by row.
bool forEachRow(const ExportTable &table, const ExportRowSink &take, QString *error) {
  const int m = table.columnCount();
  // A row already m cells wide goes to take as it is; only other rows are padded or cut, and the
  // one-pass reader alone decides success.
  if (table.forEachRow)
    return table.forEachRow([&](const QStringList &cells) { cells.size() == m ? take(cells) : take(fitted(cells, m)); },
                            error);
  // Without a row provider each of the rowCount rows is m empty cells; this path has no failure,
  // so it returns true.
  for (int r = 0; r < table.rowCount; ++r) take(fitted(table.row ? table.row(r) : QStringList(), m));
  return true;
}

// A finite number written the way the list shows it, or nothing.
bool numberOf(const QString &text, double *value) {
  // Blanks around the text are ignored. Text that does not parse whole, such as "1,234", gives
  // false, and so does a non-finite result, so the cell stays a string.
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// Line breaks become blanks, each quote is doubled and the text is wrapped: a"b becomes "a""b".
QString quotedCsv(const QString &text) {
  QString t = ExportCellText(text);
  t.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

ExportTable ExportTable::FromRows(const QStringList &captions, const QList<int> &widths,
                                  const QList<bool> &rightAligned, const QList<QStringList> &rows) {
  ExportTable t;
  t.captions = captions;
  t.widths = widths;
  t.rightAligned = rightAligned;
  t.rowCount = rows.size();
  // rows is captured by value, so the table stays usable after the caller's list is gone; an index
  // past the end gives an empty list, which forEachRow pads to m cells.
  t.row = [rows](int r) { return rows.value(r); };
  return t;
}

void SetDefaultExportOptions(const ExportOptions &options) { defaults() = options; }
ExportOptions DefaultExportOptions() { return defaults(); }

QString ExportCellText(const QString &text) {
  if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
  QString t = text;
  t.replace(QLatin1Char('\r'), QLatin1Char(' '));
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return t;
}

QStringList ExportCaptions(const ExportTable &table) {
  QStringList captions;
  for (int k = 0; k < table.columnCount(); ++k) {
    // captions is indexed up to columnCount(), which is its own size. Only the first caption, and
    // only the exact text "ID", is bracketed, so "id" or a later "ID" stays.
    const QString c = table.captions[k];
    // A file whose first cell is "ID" is taken for another format by Excel.
    captions.append(k == 0 && c == QStringLiteral("ID") ? QStringLiteral("[ID]") : ExportCellText(c));
  }
  return captions;
}

bool IsTextColumnCaption(const QString &caption) {
  static const QStringList words = {QStringLiteral("编号"),     QStringLiteral("房号"),     QStringLiteral("名称"),
                                    QStringLiteral("条码"),     QStringLiteral("规格"),     QStringLiteral("单号"),
                                    QStringLiteral("身份证号"), QStringLiteral("证件号码"), QStringLiteral("号码"),
                                    QStringLiteral("工号"),     QStringLiteral("电话")};
  for (const QString &w : words)
    if (caption.contains(w)) return true;
  return false;
}

QString ColumnLetters(int column) {
  QString letters;
  // Base 26 without a zero digit, hence the -1 at each step. 27 gives rest 0 ('A') and column 1,
  // then rest 0 again, so "AA"; 52 gives 'Z' then 'A', so "AZ"; zero or less gives an empty
  // string.
  while (column > 0) {
    const int rest = (column - 1) % 26;
    letters.prepend(QChar('A' + rest));
    column = (column - 1) / 26;
  }
  return letters;
}

QString FreeExportPath(const QString &extension) {
  return FreePathLike(AppFile(QStringLiteral("导出数据")), extension);
}

QString FreePathLike(const QString &base, const QString &extension) {
  QString path = base + QLatin1Char('.') + extension;
  // Tries base.ext, then base1.ext, base2.ext and so on until a name does not exist; nothing is
  // created here.
  for (int k = 1; QFileInfo::exists(path); ++k) path = base + QString::number(k) + QLatin1Char('.') + extension;
  return path;
}

void SetExportPathChooser(const ExportPathChooser &chooser) { installedChooser() = chooser; }

QString SuggestedExportPath(const QString &title, const QDate &date) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (dir.isEmpty()) dir = QDir::homePath();
  QString name = title.trimmed().isEmpty() ? QStringLiteral("导出数据") : title.trimmed();
  static const QString forbidden = QStringLiteral("\\/:*?\"<>|\r\n\t");
  for (QChar &c : name)
    if (forbidden.contains(c)) c = QLatin1Char('_');
  return dir + QLatin1Char('/') + name + QLatin1Char('_') + date.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(".xlsx");
}

void WriteExcelErrorLog(int code, const QString &text) {
  AppendDayLog(QStringLiteral("ErrorExcelLog"),
               QLatin1Char('[') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                   QStringLiteral("]\t错误代码：") + QString::number(code) + QStringLiteral("\t错误信息：") + text +
                   QStringLiteral("\r\n"));
}

bool WriteXlsx(const ExportTable &table, const QString &path, QString *error, int rowsPerSheet) {
  const int m = table.columnCount();
  // Each sheet holds block data rows below its header row. rowsPerSheet 3 gives block 2, so five
  // rows fill sheets of 2, 2 and 1; qMax keeps block at 1 when rowsPerSheet is 1 or less.
  const int block = qMax(1, rowsPerSheet - 1);
  const QFileInfo target(path);
  // The temporary name sits in the target's folder with a leading dot and a .part suffix, so the
  // finished file can be renamed onto path; a leftover from an earlier run is removed first.
  const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
  QFile::remove(temp);
  // Exports hold guests' data: the owner's only, from the first byte.
  const OwnerOnlyCreation ownerOnly;

  // Rows go out in order and are not kept: a million rows need no more
  // memory than a few.
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;
  const QByteArray tempName = QFile::encodeName(temp);
  lxw_workbook *workbook = workbook_new_opt(tempName.constData(), &options);
  if (!workbook) {
    if (error) *error = QStringLiteral("无法创建工作簿“%1”").arg(temp);
    return false;
  }

  // Four formats are shared by every sheet: header; text (number format "@", so digits such as
  // leading zeros stay as typed); plain; and amount, with AmountNumberFormat().
  lxw_format *header = workbook_add_format(workbook);
  format_set_align(header, LXW_ALIGN_CENTER);
  format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
  format_set_bg_color(header, 0x808080);  // Excel's colour index 16
  format_set_pattern(header, LXW_PATTERN_SOLID);
  format_set_border(header, LXW_BORDER_THIN);
  lxw_format *textCell = workbook_add_format(workbook);
  format_set_num_format(textCell, "@");
  format_set_border(textCell, LXW_BORDER_THIN);
  lxw_format *plainCell = workbook_add_format(workbook);
  format_set_border(plainCell, LXW_BORDER_THIN);
  lxw_format *amountCell = workbook_add_format(workbook);
  format_set_num_format(amountCell, AmountNumberFormat().toLatin1().constData());
  format_set_border(amountCell, LXW_BORDER_THIN);

  QList<bool> textColumn;
  QList<bool> numberColumn;
  QList<lxw_format *> numberFormat;
  // Column roles are fixed before any row. A text caption wins over alignment and kind, so such a
  // column always writes strings; the amount format is chosen only for Amount columns, and other
  // number columns use the plain one.
  for (int k = 0; k < m; ++k) {
    const NumberKind kind = table.kinds.value(k, NumberKind::None);
    textColumn.append(IsTextColumnCaption(table.captions[k]));
    numberColumn.append(!textColumn[k] && (table.rightAligned.value(k, false) || kind != NumberKind::None));
    numberFormat.append(kind == NumberKind::Amount ? amountCell : plainCell);
  }
  const QStringList captions = ExportCaptions(table);
  QList<QByteArray> captionBytes;
  for (const QString &c : captions) captionBytes.append(c.toUtf8());

  // Sheets are added as rows come: the first one always, the next one
  // when a sheet is full.
  int sheetNo = 0;
  lxw_worksheet *sheet = nullptr;
  auto addSheet = [&]() -> bool {
    const QByteArray name = (QStringLiteral("数据表") + QString::number(++sheetNo)).toUtf8();
    sheet = workbook_add_worksheet(workbook, name.constData());
    if (!sheet) return false;
    for (int k = 0; k < m; ++k) {
      // The integer division happens first: a missing width counts as 64 pixels, so 64/10+4 gives
      // 10, and 125 pixels gives 16.
      const double width = table.widths.value(k, 64) / 10 + 4;
      worksheet_set_column(sheet, lxw_col_t(k), lxw_col_t(k), width, textColumn[k] ? textCell : plainCell);
      worksheet_write_string(sheet, 0, lxw_col_t(k), captionBytes[k].constData(), header);
    }
    return true;
  };
  bool sheetMissing = !addSheet();
  int inSheet = 0;
  int done = 0;
  ProgressPacer pacer;
  auto writeRow = [&](const QStringList &cells) {
    // After a failed addSheet the remaining rows are skipped rather than stopping the reader; the
    // failure is reported once the read ends.
    if (sheetMissing) return;
    // inSheet counts the data rows of the current sheet. A new sheet starts only when one more row
    // arrives, so a sheet filled with exactly block rows leaves no empty trailing sheet.
    if (inSheet == block) {
      if (!addSheet()) {
        sheetMissing = true;
        return;
      }
      inSheet = 0;
    }
    const lxw_row_t row = lxw_row_t(++inSheet);
    for (int k = 0; k < m; ++k) {
      const QString text = ExportCellText(cells[k]);
      lxw_format *format = textColumn[k] ? textCell : plainCell;
      double value = 0;
      // Numeric texts in number columns become numbers; an empty text is written blank so the cell
      // still gets its border; anything else is written as a UTF-8 string.
      if (numberColumn[k] && numberOf(text, &value))
        worksheet_write_number(sheet, row, lxw_col_t(k), value, numberFormat[k]);
      else if (text.isEmpty())
        worksheet_write_blank(sheet, row, lxw_col_t(k), format);
      else
        worksheet_write_string(sheet, row, lxw_col_t(k), text.toUtf8().constData(), format);
    }
    pacer.Done(++done);
  };
  QString readError;
  // When even the first sheet failed, the table is not read at all.
  const bool read = sheetMissing || forEachRow(table, writeRow, &readError);
  ProgressMoveTo(done);
  if (sheetMissing || !read) {
    // Closing also releases the workbook, so it runs before the partial file is removed; its
    // result is not needed because the export has already failed.
    workbook_close(workbook);
    QFile::remove(temp);
    if (error) *error = sheetMissing ? QStringLiteral("无法添加工作表") : QStringLiteral("数据读取错误：") + readError;
    return false;
  }

  const lxw_error result = workbook_close(workbook);
  if (result != LXW_NO_ERROR) {
    QFile::remove(temp);
    if (error) *error = QString::fromUtf8(lxw_strerror(result));
    return false;
  }
  // QFile::rename does not replace an existing file, so an older one at path is removed first. The
  // mode is narrowed before the rename, so the file at path is owner-only from the moment it
  // appears.
  QFile::remove(path);
  if (!RestrictToOwner(temp) || !QFile::rename(temp, path)) {
    QFile::remove(temp);
    if (error) *error = QStringLiteral("无法写入文件“%1”").arg(path);
    return false;
  }
  return true;
}

bool WriteCsv(const ExportTable &table, const QString &path, QString *error) {
  // Keeps the umask owner-only for the QSaveFile's temporary file. commit puts the file at path
  // only when every row was written, and cancelWriting discards it, leaving any earlier file at
  // path.
  const OwnerOnlyCreation ownerOnly;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  auto line = [](const QStringList &cells) {
    QString text;
    for (const QString &c : cells) text += quotedCsv(c) + QLatin1Char(',');
    return (text + QStringLiteral("\r\n")).toUtf8();
  };
  file.write(line(ExportCaptions(table)));
  int done = 0;
  ProgressPacer pacer;
  QString readError;
  const bool read = forEachRow(
      table,
      [&](const QStringList &cells) {
        QStringList shown = cells;
        for (int k = 0; k < shown.size(); ++k)
          shown[k] = NumberCellText(table.kinds.value(k, NumberKind::None), shown[k]);
        file.write(line(shown));
        pacer.Done(++done);
      },
      &readError);
  ProgressMoveTo(done);
  if (!read) {
    file.cancelWriting();
    if (error) *error = QStringLiteral("数据读取错误：") + readError;
    return false;
  }
  // The mode is set after commit, because commit puts a new file at path.
  if (!file.commit() || !RestrictToOwner(path)) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

ExportResult ExportListToExcel(const ExportTable &table) { return ExportListToExcel(table, defaults()); }

ExportResult ExportListToExcel(const ExportTable &table, const ExportOptions &options) {
  ExportResult result;
  // rowCount is checked even when forEachRow is set, so a table with a reader still needs a
  // positive rowCount to be exported.
  if (table.rowCount <= 0 || table.columnCount() == 0) return result;
  const int rowsPerSheet = options.rowsPerSheet;
  const WorkbookWriter write = options.writeWorkbook
                                   ? options.writeWorkbook
                                   : [rowsPerSheet](const ExportTable &t, const QString &p, QString *e) {
                                       return WriteXlsx(t, p, e, rowsPerSheet);
                                     };

  // The user says where the workbook goes; without a chooser (tests) it
  // goes beside the program under the first free name.
  const ExportPathChooser choose = options.choosePath ? options.choosePath : installedChooser();
  QString chosen;
  if (choose) {
    chosen = choose(SuggestedExportPath(table.title, QDate::currentDate()));
    if (chosen.isEmpty()) return result;
    // A chosen name without a suffix gets .xlsx: "/d/report" becomes "/d/report.xlsx"; any other
    // suffix is kept.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".xlsx");
  }

  // Two attempts at the workbook, as with a spreadsheet program that does
  // not start at the first try; every failure goes to the day's log.
  QString error;
  bool written = false;
  // Stops after the first success. Each attempt restarts the progress and, without a chooser,
  // takes the first free name again, which is the same one when the failed attempt left no file.
  for (int attempt = 0; attempt < 2 && !written; ++attempt) {
    ProgressStart(table.rowCount);
    ProgressText(kProcessingExcel);
    result.path = chosen.isEmpty() ? FreeExportPath(QStringLiteral("xlsx")) : chosen;
    error.clear();
    written = write(table, result.path, &error);
    if (!written)
      WriteExcelErrorLog(attempt == 0 ? 90000 : 90001, error.isEmpty() ? QStringLiteral("未知错误") : error);
  }
  if (written) {
    result.kind = ExportKind::Workbook;
  } else {
    ProgressStart(table.rowCount);
    ProgressText(kProcessingData);
    // The text file takes the chosen workbook's folder and complete base name: "/d/a.b.xlsx" gives
    // "/d/a.b.csv", or "/d/a.b1.csv" when that exists.
    const QFileInfo workbook(chosen);
    result.path = chosen.isEmpty()
                      ? FreeExportPath(QStringLiteral("csv"))
                      : FreePathLike(workbook.absolutePath() + QLatin1Char('/') + workbook.completeBaseName(),
                                     QStringLiteral("csv"));
    error.clear();
    if (WriteCsv(table, result.path, &error)) {
      result.kind = ExportKind::TextFile;
    } else {
      result.kind = ExportKind::Failed;
      result.error = error;
      result.path.clear();
      WriteExcelErrorLog(90002, error);
    }
  }
  ProgressText(kProcessingData);
  ProgressFinish();

  if (result.kind == ExportKind::Failed) {
    ShowHint(QStringLiteral("导出失败！\r\n原因：") + result.error);
    return result;
  }
  const FileOpener open = options.open ? options.open : FileOpener(openWithDesktop);
  // Without an application for the file the user still learns where it is.
  if (!open(result.path))
    ShowHint(QStringLiteral("导出完成，文件保存在：\r\n") + QDir::toNativeSeparators(result.path));
  return result;
}
