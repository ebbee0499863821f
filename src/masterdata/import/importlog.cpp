/*
 * Writes import diagnostics: error text goes to the day log, error lines get a shared timestamp
 * appended, and result lines are saved to a file.
 */
#include "masterdata/import/importlog.h"

#include <QSaveFile>

#include "data/daylog.h"

void WriteErrorLog(const QString &text) { AppendDayLog(QStringLiteral("ErrorLog"), text); }

QString ImportErrorLogText(const QStringList &errorLines, const QDateTime &now) {
  const QString stamp =
      QStringLiteral("【") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("】");
  QString text;
  // The same bracketed stamp follows every line, and each line ends in CRLF.
  for (const QString &line : errorLines) text += line + stamp + QStringLiteral("\r\n");
  return text;
}

bool WriteResultLines(const QString &path, const QStringList &lines, QString *error) {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
  // leaves any earlier file untouched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  // The file starts with a UTF-8 byte-order mark, and every line is encoded as UTF-8.
  QByteArray bytes("\xEF\xBB\xBF");
  for (const QString &line : lines) bytes += (line + QStringLiteral("\r\n")).toUtf8();
  file.write(bytes);
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}
