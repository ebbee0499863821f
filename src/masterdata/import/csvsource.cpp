// Comma-separated text: UTF-8 with or without byte-order mark, UTF-16 with
// its mark, otherwise GBK (the code page spreadsheet programs save in on a
// Chinese system). Quoted values may hold separators, quotes and line breaks.
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "masterdata/import/workbookfile.h"

namespace {

constexpr qint64 kMaxCsvBytes = qint64(512) * 1024 * 1024;

bool decodeText(const QByteArray &bytes, QString *text) {
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    QStringDecoder d(QStringDecoder::Utf8);
    *text = d.decode(bytes.mid(3));
    return !d.hasError();
  }
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    *text = d.decode(bytes.mid(2));
    return !d.hasError();
  }
  // Binary data is no text file, whatever its name says.
  if (bytes.contains('\0')) return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  *text = utf8.decode(bytes);
  if (!utf8.hasError()) return true;
  QStringDecoder gbk("GBK");
  if (!gbk.isValid()) return false;
  *text = gbk.decode(bytes);
  return !gbk.hasError();
}

// Comma, or a tab when the first line has tabs and no commas.
QChar separatorOf(const QString &text) {
  const int end = text.indexOf(QLatin1Char('\n'));
  const QString first = end < 0 ? text : text.left(end);
  return !first.contains(QLatin1Char(',')) && first.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
}

QList<SheetRecord> parseCsv(const QString &text) {
  QList<SheetRecord> rows;
  const QChar sep = separatorOf(text);
  QStringList cells;
  QString cell;
  bool quoted = false;
  bool rowHasData = false;
  int rowNo = 1;
  auto endRow = [&] {
    cells.append(cell);
    cell.clear();
    if (rowHasData || cells.size() > 1 || !cells.first().isEmpty()) rows.append({rowNo, cells});
    cells.clear();
    rowHasData = false;
    ++rowNo;
  };
  const int n = text.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
          cell += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        cell += c;
      }
    } else if (c == QLatin1Char('"') && cell.isEmpty()) {
      quoted = true;
      rowHasData = true;
    } else if (c == sep) {
      cells.append(cell);
      cell.clear();
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
      endRow();
    } else {
      cell += c;
    }
  }
  if (!cell.isEmpty() || !cells.isEmpty() || rowHasData) endRow();
  return rows;
}

class CsvSource : public WorkbookSource {
 public:
  CsvSource(QString name, QString text) : name_(std::move(name)), text_(std::move(text)) {}
  QStringList sheetNames() const override { return {name_}; }
  bool readRows(int, QList<SheetRecord> *rows, QString *) override {
    *rows = parseCsv(text_);
    return true;
  }

 private:
  QString name_;
  QString text_;
};

}  // namespace

std::unique_ptr<WorkbookSource> OpenCsvSource(const QString &path, QString *error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = file.errorString();
    return nullptr;
  }
  if (file.size() > kMaxCsvBytes) {
    *error = QStringLiteral("the file is too large");
    return nullptr;
  }
  QString text;
  if (!decodeText(file.readAll(), &text)) {
    *error = QStringLiteral("the file is not text");
    return nullptr;
  }
  // One sheet, named after the file as the text driver names it.
  return std::make_unique<CsvSource>(QFileInfo(path).completeBaseName(), text);
}
