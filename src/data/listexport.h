#pragma once
// Export of a list, exactly as shown, to a spreadsheet (ExportListToExcel).
// The table is written as an .xlsx workbook where the user chooses to save
// it (beside the program when no chooser is installed, as in tests) and
// opened with the desktop's default application. When the workbook cannot be
// written (twice), the same table goes to a comma-separated file instead;
// both failures are recorded in ErrorExcelLog/<yyyy-mm-dd>.txt.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/moneytext.h"
// Texts of one exported row, one per exported column.
using ExportRowSink = std::function<void(const QStringList &cells)>;

// A list model over a large store that hands out all its rows in the shown
// order by one read, so that an export need not ask for them cell by cell.
class ExportRowSource {
 public:
  virtual ~ExportRowSource() = default;
  // Every row with the texts of `columns` (model columns, in export order).
  // False with *error when the read failed.
  virtual bool ForEachExportRow(const QList<int> &columns, const ExportRowSink &take, QString *error) const = 0;
};

// A list as shown: column captions, widths in pixels and alignment, and a
// row provider giving the caption of the first column followed by one text
// per further column (texts beyond the last column are ignored).
struct ExportTable {
  QString title;  // what is exported ("单据查询"); names the suggested file
  QStringList captions;
  QList<int> widths;
  QList<bool> rightAligned;  // number columns: numeric texts become numbers
  // Amount and quantity columns (None where missing): their texts are the
  // values as read, written as numbers in the amount number format to the
  // workbook and as the screens show them to the text file.
  QList<NumberKind> kinds;
  int rowCount = 0;
  std::function<QStringList(int row)> row;
  // When set, the writers take the rows from here in one pass instead of
  // row by row from `row` (rowCount then only sizes the progress bar).
  std::function<bool(const ExportRowSink &take, QString *error)> forEachRow;

  int columnCount() const { return captions.size(); }
  // Convenience for small tables held in memory.
  static ExportTable FromRows(const QStringList &captions, const QList<int> &widths, const QList<bool> &rightAligned,
                              const QList<QStringList> &rows);
};

enum class ExportKind { Nothing, Workbook, TextFile, Failed };

struct ExportResult {
  ExportKind kind = ExportKind::Nothing;
  QString path;   // the file written
  QString error;  // why the export failed (kind Failed)
};

// Writes the workbook to `path`; false with *error on failure.
using WorkbookWriter = std::function<bool(const ExportTable &table, const QString &path, QString *error)>;
// Opens a written file with the desktop's default application.
using FileOpener = std::function<bool(const QString &path)>;

// Asks where to save; gets the suggested path, returns the chosen one or ""
// when the user cancels.
using ExportPathChooser = std::function<QString(const QString &suggestedPath)>;

struct ExportOptions {
  WorkbookWriter writeWorkbook;  // default: WriteXlsx
  ExportPathChooser choosePath;  // default: the installed chooser, else none
  FileOpener open;               // default: QDesktopServices
  int rowsPerSheet = 1048576;    // rows of a sheet, header row included
};

// The chooser the program installs at start (a save dialog). Without one,
// workbooks go to FreeExportPath beside the program.
void SetExportPathChooser(const ExportPathChooser &chooser);

// The user's documents folder + "/<title>_<yyyy-MM-dd>.xlsx" (title
// "导出数据" when empty; characters a file name can't hold become "_").
QString SuggestedExportPath(const QString &title, const QDate &date);

// Replaces the defaults used by ExportListToExcel(table) (tests).
void SetDefaultExportOptions(const ExportOptions &options);
ExportOptions DefaultExportOptions();

// An empty table does nothing (kind Nothing), nor does a cancelled save
// dialog. When both the workbook and the text file fail, the user is told
// and the result is Failed. The text file goes beside the chosen workbook.
ExportResult ExportListToExcel(const ExportTable &table);
ExportResult ExportListToExcel(const ExportTable &table, const ExportOptions &options);

// The .xlsx writer: one sheet "数据表" + i per block of rowsPerSheet − 1 rows,
// each with the header row (centred, grey) and borders round every cell;
// columns whose caption names a code, number or telephone are text columns;
// other right-aligned columns write numeric texts as numbers, amounts with the
// amount number format (AmountNumberFormat). Written to a
// temporary name first and renamed when complete.
bool WriteXlsx(const ExportTable &table, const QString &path, QString *error, int rowsPerSheet = 1048576);

// The comma-separated text: header and rows, every value in double quotes
// (inner quotes doubled, line breaks as blanks), each followed by a comma,
// lines ending in "\r\n"; UTF-8 without a byte-order mark; amounts and
// quantities as the screens write them. Atomic write.
bool WriteCsv(const ExportTable &table, const QString &path, QString *error);

// Text written for one value: carriage returns and line feeds as blanks.
QString ExportCellText(const QString &text);
// Header captions as exported: a first caption "ID" becomes "[ID]".
QStringList ExportCaptions(const ExportTable &table);
// True when a column with this caption keeps its values as text.
bool IsTextColumnCaption(const QString &caption);
// Excel column letters: 1 → A, 26 → Z, 27 → AA, 53 → BA.
QString ColumnLetters(int column);

// CurrentSession().appPath + "/导出数据.csv", or 导出数据<k>.csv for the first free k; the
// same rule with ".xlsx" for workbooks.
QString FreeExportPath(const QString &extension);
// The same rule for `base` (a path without extension).
QString FreePathLike(const QString &base, const QString &extension);

// Appends "[now]\t错误代码：<code>\t错误信息：<text>\r\n" to the day's log
// CurrentSession().appPath/ErrorExcelLog/<yyyy-mm-dd>.txt (UTF-16LE, byte-order mark at the
// start of a new file).
void WriteExcelErrorLog(int code, const QString &text);
