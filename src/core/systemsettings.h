#pragma once
// The system switches (xt_accountset), the two config.ini keys and the
// amount formula: one object of typed values with their defaults, reached
// through CurrentSettings(). The settings store in data/ fills it in.
#include <QString>

struct SystemSettings {
  int rowcnt = 5;              // rows of the receipt line grid (stored value + 1)
  QString softname;            // main window caption when not blank
  bool editminus = false;      // negative numbers allowed in receipt lines
  bool receiptsample = false;  // true: no-detail entry layout
  int amtpoint = -1;           // decimals of amounts; -1 unset
  bool editbillcode = false;
  bool repeatprint = false;
  QString amtunit;  // currency sign used in printing (trimmed)
  bool printfixed = false;
  bool smstate = false;
  QString splitword;  // trimmed
  int splitcnt = 0;
  bool selectphone = false;
  bool calchours = false;
  bool curtimeto12 = false;
  QString amountFormula = QStringLiteral("数量*单价");
  int autoupdate = 0;  // config.ini [Other] Autoupdate
};

SystemSettings &CurrentSettings();

// The window caption the settings ask for.
QString MainCaption();

// config.ini beside the program, section "Other"; missing file or key gives
// the default.
int ReadConfigInt(const QString &key, int defaultValue);
bool WriteConfigInt(const QString &key, int value);

// The split-count rule, kept apart so the settings screens can share it.
int NormaliseSplitCount(int count, const QString &splitword);
