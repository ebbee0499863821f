#include "data/settingsstore.h"

#include <QSqlQuery>

#include "data/database.h"

namespace {
bool toInt(const QString &text, int *out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) *out = v;
  return ok;
}

bool yes(const QString &text) {
  int v = 0;
  return toInt(text, &v) && v != 0;
}
}  // namespace

void LoadSystemSettings() {
  SystemSettings s;
  s.rowcnt = 5;
  s.amtpoint = -1;
  s.splitcnt = 0;
  QSqlQuery q;
  if (OpenSelect(q, QStringLiteral("xt_accountset a"), QStringLiteral("cfgkey,cfgvalues"),
                 QStringLiteral("accountsetid desc"), QString())) {
    while (q.next()) {
      const QString key = q.value(0).toString();
      const QString value = q.value(1).toString();
      int n = 0;
      if (key == QLatin1String("rowcnt")) {
        s.rowcnt = toInt(value, &n) ? n + 1 : 5;
      } else if (key == QLatin1String("softname")) {
        s.softname = value;
      } else if (key == QLatin1String("editminus")) {
        s.editminus = yes(value);
      } else if (key == QLatin1String("receiptsample")) {
        s.receiptsample = yes(value);
      } else if (key == QLatin1String("amtpoint")) {
        s.amtpoint = toInt(value, &n) ? n : -1;
      } else if (key == QLatin1String("editbillcode")) {
        s.editbillcode = yes(value);
      } else if (key == QLatin1String("repeatprint")) {
        s.repeatprint = yes(value);
      } else if (key == QLatin1String("amtunit")) {
        s.amtunit = value.trimmed();
      } else if (key == QLatin1String("printfixed")) {
        s.printfixed = yes(value);
      } else if (key == QLatin1String("smstate")) {
        s.smstate = yes(value);
      } else if (key == QLatin1String("splitword")) {
        s.splitword = value.trimmed();
      } else if (key == QLatin1String("splitcnt")) {
        s.splitcnt = toInt(value, &n) ? n : 0;
      } else if (key == QLatin1String("selectphone")) {
        s.selectphone = yes(value);
      } else if (key == QLatin1String("calchours")) {
        s.calchours = yes(value);
      } else if (key == QLatin1String("curtimeto12")) {
        s.curtimeto12 = yes(value);
      }
    }
  }
  s.splitcnt = NormaliseSplitCount(s.splitcnt, s.splitword);
  s.amountFormula = QStringLiteral("数量*单价");
  s.autoupdate = ReadConfigInt(QStringLiteral("Autoupdate"), 0);
  s.smWebType = ReadConfigInt(QStringLiteral("SM_WebType"), 0);
  CurrentSettings() = s;
}
