// Workbooks chosen for import: the bytes go through the same kind detection
// and readers as a file the operator picks (.xlsx, .xls or text).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "fuzztarget.h"
#include "masterdata/import/workbookfile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("input"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
  }
  WorkbookFile book;
  QString error;
  if (!book.Open(path, &error)) return 0;
  for (int sheet = 0; sheet < book.SheetNames().size(); ++sheet) {
    SheetTable table;
    book.ReadSheet(sheet, &table, &error);
  }
  return 0;
}
