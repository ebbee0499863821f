// Excel 97–2003 workbooks (.xls) through libfreexl, which reads the whole
// file when it is opened and gives every cell with its type.
#include <freexl.h>
#include <QFile>

#include "masterdata/import/cellformat.h"
#include "masterdata/import/workbookfile.h"

namespace {

// Keeps the freexl handle open for its lifetime and closes it in the destructor. The sheet names
// are read once, by OpenXlsSource.
class XlsSource : public WorkbookSource {
 public:
  XlsSource(const void *handle, QStringList names) : handle_(handle), names_(std::move(names)) {}
  ~XlsSource() override { freexl_close(handle_); }
  QStringList sheetNames() const override { return names_; }

  bool readRows(int sheet, QList<SheetRecord> *rows, QString *error) override {
    rows->clear();
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    // Selecting the sheet makes it the one that freexl_worksheet_dimensions and
    // freexl_get_cell_value read, so every readRows call selects before it reads.
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(sheet)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &rowCount, &colCount) != FREEXL_OK) {
      *error = QStringLiteral("cannot read sheet %1").arg(sheet + 1);
      return false;
    }
    for (unsigned int r = 0; r < rowCount; ++r) {
      QStringList cells;
      cells.reserve(colCount);
      for (unsigned short c = 0; c < colCount; ++c) {
        FreeXL_CellValue v;
        // A cell that can't be read becomes an empty text instead of failing the sheet, so the
        // later cells keep their column positions.
        if (freexl_get_cell_value(handle_, r, c, &v) != FREEXL_OK) {
          cells.append(QString());
          continue;
        }
        switch (v.type) {
          case FREEXL_CELL_INT:
            cells.append(QString::number(v.value.int_value));
            break;
          case FREEXL_CELL_DOUBLE:
            cells.append(GeneralNumberText(v.value.double_value));
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          // Date and time cells are read from text_value, the same as text cells, and are kept as
          // that text.
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            cells.append(v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString());
            break;
          default:
            cells.append(QString());
        }
      }
      // Row numbers are 1-based like the sheet's. Every row within the dimensions is appended,
      // blank or not, and MakeSheetTable leaves out the blank ones.
      rows->append({int(r) + 1, cells});
    }
    return true;
  }

 private:
  const void *handle_;
  QStringList names_;
};

}  // namespace

std::unique_ptr<WorkbookSource> OpenXlsSource(const QString &path, QString *error) {
  const void *handle = nullptr;
  const QByteArray name = QFile::encodeName(path);
  const int rc = freexl_open(name.constData(), &handle);
  if (rc != FREEXL_OK) {
    // A handle that was set despite the failure code is closed before returning.
    if (handle) freexl_close(handle);
    *error = QStringLiteral("cannot read the workbook (code %1)").arg(rc);
    return nullptr;
  }
  unsigned int info = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
    freexl_close(handle);
    *error = QStringLiteral("the workbook is password-protected");
    return nullptr;
  }
  unsigned int count = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
  QStringList names;
  // The count is capped at 0xFFFF because sheet indexes are passed as unsigned short. The list
  // stops at the first sheet whose name can't be read.
  for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
    const char *sheetName = nullptr;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &sheetName) != FREEXL_OK) break;
    names.append(sheetName ? QString::fromUtf8(sheetName) : QString());
  }
  return std::make_unique<XlsSource>(handle, names);
}
