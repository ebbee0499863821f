#pragma once
// Shared test fixtures: a throw-away program directory with a fresh data
// file, and a recorder that answers message boxes instead of the user.
#include <QApplication>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "data/messages.h"
#include "support/childrole.h"

// Runs a QtTest class with the offscreen platform, so tests need no display.
#define HOTEL_TEST_MAIN(TestClass)                         \
  int main(int argc, char **argv) {                        \
    const int childExit = RunChildRoleIfAsked(argc, argv); \
    if (childExit >= 0) return childExit;                  \
    qputenv("QT_QPA_PLATFORM", "offscreen");               \
    QApplication app(argc, argv);                          \
    app.setAttribute(Qt::AA_Use96Dpi, true);               \
    TestClass tc;                                          \
    QTEST_SET_MAIN_SOURCE_PATH                             \
    return QTest::qExec(&tc, argc, argv);                  \
  }

// A program directory in a temporary folder: CurrentSession().appPath points at it, the
// installed files of dist/ are copied in, and the data module is opened on a
// new data file. Everything goes away with the object.
class TestAppDir {
 public:
  explicit TestAppDir(bool openData = true);
  ~TestAppDir();
  QString path() const { return dir_.path(); }
  QString file(const QString &relative) const { return dir_.path() + QLatin1Char('/') + relative; }
  // Logs in as the installed administrator without the dialog.
  void loginAsAdmin();

 private:
  QTemporaryDir dir_;
};

// True while the tests run on a PostgreSQL server (HOTEL_TEST_ENGINE=postgresql)
// instead of a data file.
bool TestsOnServer();

// Closes the store the last TestAppDir opened and opens it again, as the next
// start of the program would: the same data file, or the same server database.
bool ReopenTestStore(QString *error);

// The schema version the open store records (user_version of a data file,
// xt_schemaversion on a server), and setting it, to stage older stores.
int StoredSchemaVersion();
void SetStoredSchemaVersion(int version);

// The rows of `sql` as one text: the cells of a row joined by `cellSep`, the
// rows by `rowSep`; numbers in their shortest form ("600", "856.5") and NULL
// as "", so that both engines give the same text.
QString RowsText(const QString &sql, const QVariantList &binds = {}, const QString &rowSep = QStringLiteral(" "),
                 const QString &cellSep = QStringLiteral("/"));

// Skips a test that is about the SQLite data file itself (its pages, file
// modes, journal) while the suite runs on a server.
#define HOTEL_DATA_FILE_ONLY()                                                \
  do {                                                                        \
    if (TestsOnServer()) QSKIP("about the data file; no server counterpart"); \
  } while (false)

struct RecordedMessage {
  MsgKind kind;
  QString title;
  QString text;
};

// Records every message box and answers it: queued answers first, then the
// default answer (Yes / Ok).
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  void answerNext(MsgAnswer a) { answers_.append(a); }
  QList<RecordedMessage> messages;
  QStringList texts() const;
  QString last() const { return messages.isEmpty() ? QString() : messages.last().text; }
  void clear() { messages.clear(); }

 private:
  QList<MsgAnswer> answers_;
  MessageHandler previous_;
};
