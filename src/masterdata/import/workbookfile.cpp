/*
 * Opens a workbook by sniffing its first eight bytes. A zip signature goes to the xlsx reader and
 * the compound-file signature goes to the xls reader. Any other content is accepted only when the
 * name ends in .csv or .txt. Open clears the previous source first, so a failed Open leaves the
 * object closed. ReadSheet asks the chosen source for raw rows and shapes them with
 * MakeSheetTable.
 */
#include "masterdata/import/workbookfile.h"

#include <QFile>
#include <QFileInfo>

WorkbookFile::WorkbookFile() = default;
WorkbookFile::~WorkbookFile() = default;

bool WorkbookFile::Open(const QString &path, QString *error) {
  source_.reset();
  path_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = file.errorString();
    return false;
  }
  // Eight bytes cover the compound-file signature; the zip signature needs only the first four, so
  // a short file can still match it.
  const QByteArray head = file.read(8);
  file.close();
  if (head.isEmpty()) {
    *error = QStringLiteral("the file is empty");
    return false;
  }
  std::unique_ptr<WorkbookSource> source;
  if (head.startsWith("PK\x03\x04")) {
    source = OpenXlsxSource(path, error);
  } else if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
    // Also the container of a password-protected .xlsx: it has no workbook
    // stream, and the BIFF reader refuses it.
    source = OpenXlsSource(path, error);
  } else if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
             QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
    source = OpenCsvSource(path, error);
  } else {
    *error = QStringLiteral("not a workbook");
  }
  if (!source) return false;
  // A workbook whose reader skips all its sheets counts as having none. An xlsx with only chart
  // sheets is one example.
  if (source->sheetNames().isEmpty()) {
    *error = QStringLiteral("the workbook has no sheet");
    return false;
  }
  source_ = std::move(source);
  path_ = path;
  return true;
}

QStringList WorkbookFile::SheetNames() const { return source_ ? source_->sheetNames() : QStringList(); }

bool WorkbookFile::ReadSheet(int sheet, SheetTable *table, QString *error) {
  *table = SheetTable();
  if (!source_ || sheet < 0 || sheet >= source_->sheetNames().size()) {
    *error = QStringLiteral("no such sheet");
    return false;
  }
  QList<SheetRecord> rows;
  if (!source_->readRows(sheet, &rows, error)) return false;
  *table = MakeSheetTable(rows);
  return true;
}
