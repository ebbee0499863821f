/*
 * Reads the system settings into the global Sys: the key/value rows of xt_accountset, two integers
 * from the [Other] section of config.ini, then the SMS settings. Values are gathered in a local
 * copy and Sys is replaced whole only at the end.
 */
#include "admin/systemsettings.h"

#include <QSettings>
#include <QSqlQuery>

#include "app/runtime.h"
#include "data/sharedm.h"
#include "sms/smssettings.h"

SystemSettings Sys;

namespace {
// Leaves *out unchanged when the text is not a whole number.
bool toInt(const QString &text, int *out) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok) *out = v;
  return ok;
}

// On when the text is a non-zero whole number: "1" or "2" give true; "0", "" or "yes" give false.
bool yes(const QString &text) {
  int v = 0;
  return toInt(text, &v) && v != 0;
}

QString configPath() { return AppFile(QStringLiteral("config.ini")); }
}  // namespace

int NormaliseSplitCount(int count, const QString &splitword) {
  if (count < 0) count = 0;
  // -3 becomes 0, 6 stays 6, 7 becomes 5; with no split word any count becomes 0.
  if (count > 6) count = 5;  // 6 itself is allowed
  if (splitword.isEmpty() && count > 0) count = 0;
  return count;
}

void LoadSystemSettings() {
  SystemSettings s;
  s.rowcnt = 5;
  s.amtpoint = -1;
  s.splitcnt = 0;
  QSqlQuery q;
  // If the select fails the defaults above stay. Rows come highest id first, so for a key stored
  // twice the row with the smaller accountsetid is read last and its value is kept.
  if (OpenSelect(q, QStringLiteral("xt_accountset a"), QStringLiteral("cfgkey,cfgvalues"),
                 QStringLiteral("accountsetid desc"), QString())) {
    while (q.next()) {
      const QString key = q.value(0).toString();
      const QString value = q.value(1).toString();
      int n = 0;
      if (key == QLatin1String("rowcnt")) {
        // The stored number is one less than the row count: 4 gives 5, and unreadable text also
        // gives 5.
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
  Sys = s;
  LoadSmsSettings();
}

QString MainCaption() {
  // A blank or whitespace-only name falls back to the program title; otherwise the name is
  // returned untrimmed.
  if (Sys.softname.trimmed().isEmpty()) return QString::fromUtf8(kAppTitle);
  return Sys.softname;
}

int ReadConfigInt(const QString &key, int defaultValue) {
  QSettings ini(configPath(), QSettings::IniFormat);
  bool ok = false;
  // A missing key or non-numeric text gives defaultValue.
  const int v = ini.value(QStringLiteral("Other/") + key).toString().trimmed().toInt(&ok);
  return ok ? v : defaultValue;
}

bool WriteConfigInt(const QString &key, int value) {
  QSettings ini(configPath(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("Other/") + key, value);
  // sync writes the file at once, so status() tells whether the write succeeded.
  ini.sync();
  return ini.status() == QSettings::NoError;
}
