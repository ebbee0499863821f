#include "reports/xlsxread.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

bool unzipEntry(const QString &zip, const QString &entry, QByteArray *out, QString *error) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (tool.isEmpty()) {
    *error = QStringLiteral("unzip is not installed");
    return false;
  }
  QProcess p;
  p.start(tool, {QStringLiteral("-p"), zip, entry});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *error = QStringLiteral("cannot read %1 of %2").arg(entry, zip);
    return false;
  }
  *out = p.readAllStandardOutput();
  return true;
}

// "BC12" → 54 (0-based column of the letters).
int columnOf(const QString &ref) {
  int col = 0;
  for (QChar c : ref) {
    if (!c.isLetter()) break;
    col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
  }
  return col - 1;
}

// Every <si> of sharedStrings.xml, the texts of its runs joined.
QStringList sharedStrings(const QByteArray &xml) {
  QStringList strings;
  QXmlStreamReader r(xml);
  QString current;
  bool inItem = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("si")) {
      inItem = true;
      current.clear();
    } else if (r.isStartElement() && r.name() == QLatin1String("t") && inItem) {
      current += r.readElementText();
    } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
      inItem = false;
      strings << current;
    }
  }
  return strings;
}

}  // namespace

bool ReadXlsxRows(const QString &path, int sheet, int maxRows, QList<QStringList> *rows, QString *error) {
  rows->clear();
  if (!QFileInfo::exists(path)) {
    *error = QStringLiteral("%1 does not exist").arg(path);
    return false;
  }
  QByteArray xml;
  QStringList strings;
  // A workbook without any text has no shared strings part.
  if (unzipEntry(path, QStringLiteral("xl/sharedStrings.xml"), &xml, error)) strings = sharedStrings(xml);
  if (!unzipEntry(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet), &xml, error)) return false;

  QXmlStreamReader r(xml);
  QStringList row;
  int col = 0;
  QString type;
  while (!r.atEnd() && rows->size() < maxRows) {
    r.readNext();
    if (r.isStartElement()) {
      if (r.name() == QLatin1String("row")) {
        row.clear();
      } else if (r.name() == QLatin1String("c")) {
        col = columnOf(r.attributes().value(QLatin1String("r")).toString());
        type = r.attributes().value(QLatin1String("t")).toString();
      } else if (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")) {
        QString text = r.readElementText();
        if (type == QLatin1String("s")) text = strings.value(text.toInt());
        if (col < 0) continue;
        while (row.size() <= col) row << QString();
        row[col] += text;
      }
    } else if (r.isEndElement() && r.name() == QLatin1String("row")) {
      rows->append(row);
    }
  }
  if (r.hasError()) {
    *error = r.errorString();
    return false;
  }
  return true;
}
