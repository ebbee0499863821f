// LoadSystemSettings: how stored texts become the run-time switches.
#include "core/session.h"
#include "data/database.h"
#include "data/settingsstore.h"
#include "sms/smssettings.h"
#include "support/testenv.h"

namespace {
// An UPDATE only changes a key that already has a row in xt_accountset; a missing key leaves the
// table unchanged.
void store(const QString &key, const QString &value) {
  ExecSql("update xt_accountset set cfgvalues=? where cfgkey=?", {value, key});
}
}  // namespace

class TestSystemSettings : public QObject {
  Q_OBJECT
 private slots:
  // Each row stores one value and names the field to read back. The rows show that splitcnt falls
  // to 0 when splitword is empty or blank, or when the value is not a number. Non-numeric rowcnt
  // becomes 5, non-numeric amtpoint becomes -1, blank softname falls back to kAppTitle, and
  // non-numeric curtimeto12 becomes 0.
  void normalisations_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("splitword");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("splitcnt 7 -> 5") << "splitcnt"
                                     << "7"
                                     << "/"
                                     << "splitcnt"
                                     << "5";
    QTest::newRow("splitcnt 6 stays") << "splitcnt"
                                      << "6"
                                      << "/"
                                      << "splitcnt"
                                      << "6";
    QTest::newRow("splitcnt -2 -> 0") << "splitcnt"
                                      << "-2"
                                      << "/"
                                      << "splitcnt"
                                      << "0";
    QTest::newRow("splitcnt without splitword") << "splitcnt"
                                                << "3"
                                                << ""
                                                << "splitcnt"
                                                << "0";
    QTest::newRow("splitcnt blank splitword") << "splitcnt"
                                              << "3"
                                              << "   "
                                              << "splitcnt"
                                              << "0";
    QTest::newRow("splitcnt letters") << "splitcnt"
                                      << "x"
                                      << "/"
                                      << "splitcnt"
                                      << "0";
    QTest::newRow("rowcnt letters") << "rowcnt"
                                    << "abc"
                                    << "/"
                                    << "rowcnt"
                                    << "5";
    QTest::newRow("rowcnt 4 -> 5") << "rowcnt"
                                   << "4"
                                   << "/"
                                   << "rowcnt"
                                   << "5";
    QTest::newRow("amtpoint letters") << "amtpoint"
                                      << "x"
                                      << "/"
                                      << "amtpoint"
                                      << "-1";
    QTest::newRow("amtpoint 2") << "amtpoint"
                                << "2"
                                << "/"
                                << "amtpoint"
                                << "2";
    QTest::newRow("softname blanks") << "softname"
                                     << "   "
                                     << "/"
                                     << "caption" << kAppTitle;
    QTest::newRow("softname set") << "softname"
                                  << "湖畔客栈收据"
                                  << "/"
                                  << "caption"
                                  << "湖畔客栈收据";
    QTest::newRow("curtimeto12 on") << "curtimeto12"
                                    << "1"
                                    << "/"
                                    << "curtimeto12"
                                    << "1";
    QTest::newRow("curtimeto12 letters") << "curtimeto12"
                                         << "yes"
                                         << "/"
                                         << "curtimeto12"
                                         << "0";
  }
  void normalisations() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, splitword);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    TestAppDir dir;
    // splitword is stored in every row, so the splitcnt cases see their separator before the
    // settings are loaded.
    store("splitword", splitword);
    store(key, value);
    LoadSystemSettings();
    LoadSmsSettings();
    // Every switch is turned into text in one map, so each data row can pick its field by name.
    const QMap<QString, QString> actual = {
        {"splitcnt", QString::number(CurrentSettings().splitcnt)},
        {"rowcnt", QString::number(CurrentSettings().rowcnt)},
        {"amtpoint", QString::number(CurrentSettings().amtpoint)},
        {"caption", MainCaption()},
        {"curtimeto12", QString::number(int(CurrentSettings().curtimeto12))},
    };
    // An unknown field name yields an empty string from value(), which would fail the comparison.
    QCOMPARE(actual.value(field), expected);
  }
};

HOTEL_TEST_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
