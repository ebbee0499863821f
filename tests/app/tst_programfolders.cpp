// Where the program keeps its files: beside the executable when started from
// its build folder, in the user's data folder when installed, with the
// shipped files copied there on first start.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/programfolders.h"
#include "support/testenv.h"

namespace {
void writeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// <root>/usr/bin and <root>/usr/share/hotelreceipt as a package lays them out.
void layOutInstalled(const QString &root) {
  QDir().mkpath(root + "/usr/bin");
  const QString share = root + "/usr/share/hotelreceipt/";
  writeFile(share + "自述文件.txt", "read me");
  writeFile(share + "config.ini", "[Other]\nAutoupdate=0\n");
  writeFile(share + "Print/ss_sale1.fr3", "style 1");
  writeFile(share + "Print_bak/Sample.fr3", "sample v2");
  writeFile(share + "Template/房间资料导入模板.xlsx", "xlsx");
}
}  // namespace

class TestProgramFolders : public QObject {
  Q_OBJECT
 private slots:
  void buildFolderKeepsTheProgramDirectory() {
    QTemporaryDir tmp;
    // A build folder holds the read-me beside the executable; an installed
    // share folder next to it changes nothing.
    layOutInstalled(tmp.path());
    writeFile(tmp.path() + "/usr/bin/自述文件.txt", "read me");
    const ProgramFolders f = FindProgramFolders(tmp.path() + "/usr/bin", tmp.path() + "/user");
    QVERIFY(!f.installed());
    QCOMPARE(f.dataFolder, tmp.path() + "/usr/bin");
    QString error;
    QVERIFY(PrepareDataFolder(f, &error));
    QVERIFY(!QFileInfo::exists(tmp.path() + "/user"));

    // A bare folder without shipped files is a program directory too.
    QCOMPARE(FindProgramFolders(tmp.path() + "/elsewhere", tmp.path() + "/user").dataFolder, tmp.path() + "/elsewhere");
  }

  void installedProgramUsesTheUsersDataFolder() {
    QTemporaryDir tmp;
    layOutInstalled(tmp.path());
    const QString user = tmp.path() + "/home/.local/share/hotelreceipt";
    const ProgramFolders f = FindProgramFolders(tmp.path() + "/usr/bin", user);
    QVERIFY(f.installed());
    QCOMPARE(f.dataFolder, user);
    QCOMPARE(f.shippedFiles, tmp.path() + "/usr/share/hotelreceipt");

    QString error;
    QVERIFY2(PrepareDataFolder(f, &error), qPrintable(error));
    QCOMPARE(readFile(user + "/自述文件.txt"), QByteArray("read me"));
    QCOMPARE(readFile(user + "/Print/ss_sale1.fr3"), QByteArray("style 1"));
    QCOMPARE(readFile(user + "/Template/房间资料导入模板.xlsx"), QByteArray("xlsx"));
    QVERIFY(QFileInfo(user + "/自动备份数据").isDir());
    QCOMPARE(QFileInfo(user).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());

    // Next start: what the user changed stays; the sample layouts follow
    // the installed version.
    writeFile(user + "/config.ini", "[Other]\nAutoupdate=1\n");
    writeFile(user + "/Print/ss_sale1.fr3", "edited");
    writeFile(user + "/Print_bak/Sample.fr3", "sample v1");
    QVERIFY(PrepareDataFolder(f, &error));
    QCOMPARE(readFile(user + "/config.ini"), QByteArray("[Other]\nAutoupdate=1\n"));
    QCOMPARE(readFile(user + "/Print/ss_sale1.fr3"), QByteArray("edited"));
    QCOMPARE(readFile(user + "/Print_bak/Sample.fr3"), QByteArray("sample v2"));
  }

  void dataFolderThatCannotBeMadeIsReported() {
    QTemporaryDir tmp;
    layOutInstalled(tmp.path());
    writeFile(tmp.path() + "/blocked", "a file where the folder should go");
    const ProgramFolders f = FindProgramFolders(tmp.path() + "/usr/bin", tmp.path() + "/blocked/hotelreceipt");
    QString error;
    QVERIFY(!PrepareDataFolder(f, &error));
    QVERIFY2(error.contains(tmp.path() + "/blocked/hotelreceipt"), qPrintable(error));
  }
};

HOTEL_TEST_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
