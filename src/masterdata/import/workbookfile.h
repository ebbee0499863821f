#pragma once
// A workbook chosen for import: .xlsx (Office Open XML), .xls (BIFF, Excel
// 97–2003) or a comma-separated text file. The kind is taken from the
// file's first bytes, so a file with a wrong name is still read right, and
// anything else is refused. Sheets are read one at a time when asked for.
#include <QString>
#include <QStringList>
#include <memory>

#include "masterdata/import/sheettable.h"

// Reading side of one kind of workbook.
class WorkbookSource {
 public:
  virtual ~WorkbookSource() = default;
  virtual QStringList sheetNames() const = 0;
  // The sheet's raw rows, in sheet order; false with *error when the sheet
  // can't be read.
  virtual bool readRows(int sheet, QList<SheetRecord> *rows, QString *error) = 0;
};

class WorkbookFile {
 public:
  WorkbookFile();
  ~WorkbookFile();
  WorkbookFile(const WorkbookFile &) = delete;
  WorkbookFile &operator=(const WorkbookFile &) = delete;

  // Opens the file and reads its list of sheets. False with *error (for the
  // log; the user is told the file is wrong) when the file is missing, empty,
  // damaged, password-protected, of another kind, or has no sheet.
  bool Open(const QString &path, QString *error);
  bool IsOpen() const { return source_ != nullptr; }
  QString Path() const { return path_; }
  QStringList SheetNames() const;
  // The sheet as a table (see SheetTable).
  bool ReadSheet(int sheet, SheetTable *table, QString *error);

 private:
  QString path_;
  std::unique_ptr<WorkbookSource> source_;
};

// Backends; each returns null with *error when the file can't be opened.
std::unique_ptr<WorkbookSource> OpenXlsxSource(const QString &path, QString *error);
std::unique_ptr<WorkbookSource> OpenXlsSource(const QString &path, QString *error);
std::unique_ptr<WorkbookSource> OpenCsvSource(const QString &path, QString *error);
