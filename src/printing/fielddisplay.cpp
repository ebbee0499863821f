#include "printing/fielddisplay.h"

#include <QRegularExpression>

#include "printing/report/reportdata.h"

QString DisplayText(const QString &memoText) {
  static const QRegularExpression field(QStringLiteral("(\\w+)\\.\"([^\"]*)\""));
  QString out;
  qsizetype at = 0;
  for (auto it = field.globalMatch(memoText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += memoText.mid(at, m.capturedStart() - at);
    if (m.captured(1) == QLatin1String(report::kHeaderDataSet))
      out += m.captured(2);
    else if (m.captured(1) == QLatin1String(report::kLineDataSet))
      out += QStringLiteral("明细.") + m.captured(2);
    else
      out += m.captured(0);
    at = m.capturedEnd();
  }
  return out + memoText.mid(at);
}
