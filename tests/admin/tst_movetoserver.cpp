// The command 迁移到服务器: it needs a server in config.ini, asks for the data
// file and a confirmation, and moves the file into the server's empty
// database (a throw-away cluster); a second move into it is refused.
#include <QSqlQuery>
#include <QtTest>

#include "admin/ui/dbmaintenancecommands.h"
#include "core/session.h"
#include "data/database.h"
#include "data/dbtarget.h"
#include "support/pgcluster.h"
#include "support/testenv.h"

class TestMoveToServer : public QObject {
  Q_OBJECT

  QString chosen_;
  BackupFileChooser previous_;

 private slots:
  void init() {
    previous_ = SetBackupFileChooser([this](QWidget *, bool forSaving, const QString &suggested) {
      // The data file is proposed in an open dialog.
      return !forSaving && suggested == DataFilePath() ? chosen_ : QString();
    });
  }
  void cleanup() { SetBackupFileChooser(previous_); }

  void withoutAServerNothingMoves() {
    TestAppDir dir;
    dir.loginAsAdmin();
    chosen_ = DataFilePath();
    MessageRecorder rec;
    QVERIFY(!RunMoveToServer(nullptr));
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().contains("[Database]"), qPrintable(rec.last()));
  }

  void movesTheChosenFileIntoTheServer() {
    TestPgCluster cluster;
    HOTEL_START_PG_CLUSTER(cluster);
    TestAppDir dir;
    dir.loginAsAdmin();
    ExecSql("insert into ss_sale(saleid,billdate,billcode,factamt)values(1,'2026-12-01','SJ1',88.5)");
    QString error;
    const DatabaseTarget server = cluster.CreateDatabase("desks", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(WriteDatabaseTarget(dir.file("config.ini"), server));
    chosen_ = DataFilePath();
    {
      MessageRecorder rec;
      rec.answerNext(MsgAnswer::Cancel);
      QVERIFY(!RunMoveToServer(nullptr));
      QCOMPARE(rec.messages.size(), 1);
      QVERIFY(rec.last().contains(server.describe()));
    }
    {
      MessageRecorder rec;
      QVERIFY(RunMoveToServer(nullptr));
      QVERIFY2(rec.last().startsWith("已将数据文件迁入"), qPrintable(rec.last()));
      QVERIFY2(rec.last().contains("单据 1 张"), qPrintable(rec.last()));
    }
    {
      MessageRecorder rec;
      QVERIFY(!RunMoveToServer(nullptr));
      QVERIFY2(rec.last().contains("不是空的"), qPrintable(rec.last()));
    }
    // The desk's own file is as it was.
    QCOMPARE(QueryValue("select count(*) from ss_sale").toInt(), 1);
    QVERIFY(!TheDatabase().Target().isServer());
  }
};

HOTEL_TEST_MAIN(TestMoveToServer)
#include "tst_movetoserver.moc"
