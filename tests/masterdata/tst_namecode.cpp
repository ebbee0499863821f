// Mnemonic codes: pinyin initials of the GB2312 characters, everything else
// kept as it stands.
#include <QStringEncoder>

#include "masterdata/namecode.h"
#include "masterdata/pinyintables.h"
#include "support/testenv.h"

class TestNameCode : public QObject {
  Q_OBJECT
 private slots:
  void gbkCodecIsAvailable() {
    // Without a GBK codec every Chinese character would be kept unchanged.
    QVERIFY(QStringEncoder("GBK").isValid());
    QVERIFY(QStringDecoder("GBK").isValid());
  }

  // Level2Letters must be a NUL-terminated string exactly kLevel2Count long. The level-1
  // boundaries must rise strictly, starting at 1601 and ending at letter Z.
  void tablesAreComplete() {
    QCOMPARE(int(qstrlen(Level2Letters())), kLevel2Count);
    QCOMPARE(Level1Boundaries()[0].firstCode, 1601);
    QCOMPARE(Level1Boundaries()[kLevel1BoundaryCount - 1].letter, 'Z');
    int brackets = 0;
    for (int k = 0; k < kLevel2Count; ++k) {
      const char c = Level2Letters()[k];
      // Every level-2 entry is an uppercase letter or '['. The number of '[' entries is fixed at
      // 41.
      QVERIFY2((c >= 'A' && c <= 'Z') || c == '[', qPrintable(QString::number(k)));
      if (c == '[') ++brackets;
    }
    QCOMPARE(brackets, 41);
    for (int k = 1; k < kLevel1BoundaryCount; ++k)
      QVERIFY(Level1Boundaries()[k - 1].firstCode < Level1Boundaries()[k].firstCode);
  }

  void makeNameCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("room name with digit") << "标准间1"
                                          << "BZJ1";
    QTest::newRow("four characters") << "豪华套房"
                                     << "HHTF";
    // Characters without a pinyin reading, here full-width brackets, are copied unchanged around
    // the converted letters.
    QTest::newRow("full-width parentheses") << "（测试）"
                                            << "（CS）";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("latin and digits only") << "A101"
                                           << "A101";
    // Latin letters keep their case and spaces stay; only converted characters become uppercase
    // letters.
    QTest::newRow("latin keeps case") << "vip大床Room 2"
                                      << "vipDCRoom 2";
    QTest::newRow("ascii punctuation") << "双人间-A/2 (东)"
                                       << "SRJ-A/2 (D)";
    QTest::newRow("full-width punctuation") << "商务间，大床！·３号"
                                            << "SWJ，DC！·３H";
    // Level-1 boundaries by area-position number.
    QTest::newRow("1601 啊") << "啊"
                             << "A";
    QTest::newRow("1636 澳") << "澳"
                             << "A";
    QTest::newRow("1637 芭") << "芭"
                             << "B";
    QTest::newRow("5589 座") << "座"
                             << "Z";
    // The expected letters are Y, W and Y.
    QTest::newRow("no I U V initials") << "一乌玉"
                                       << "YWY";
    // Level-2 characters come from the letter table.
    QTest::newRow("level-2 first 亍") << "亍"
                                      << "C";
    QTest::newRow("level-2 second 丌") << "丌"
                                       << "J";
    QTest::newRow("level-2 bracket 丨") << "丨"
                                        << "[";
    QTest::newRow("level-2 row 64 唷") << "唷"
                                       << "Y";
    QTest::newRow("level-2 last 齄") << "齄"
                                     << "Z";
    QTest::newRow("level-1 and level-2 mixed") << "阿亍齄"
                                               << "ACZ";
    // Characters GBK cannot represent stay, and the rest still converts.
    QTest::newRow("emoji in the middle") << "豪华😀套房"
                                         << "HH😀TF";
    QTest::newRow("emoji at the end") << "标准间😀"
                                      << "BZJ😀";
    // A lone surrogate cannot be encoded in GBK. It is kept, and the characters on both sides
    // still convert.
    QTest::newRow("lone surrogate") << QString("标") + QChar(0xD83D) + "间" << QString("B") + QChar(0xD83D) + "J";
    QTest::newRow("CJK extension B") << "𠀀房"
                                     << "𠀀F";
    QTest::newRow("hangul") << "한房"
                            << "한F";
    // 間 exists in GBK but is not a GB2312 character, so it is kept while 房 converts.
    QTest::newRow("GBK-only character kept") << "房間"
                                             << "F間";
  }
  void makeNameCode() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(MakeNameCode(name), code);
  }

  // A 600-character name converts all the way to its end.
  void longNamesConvertCompletely() {
    const QString name = QString("标准间").repeated(200);
    QCOMPARE(MakeNameCode(name), QString("BZJ").repeated(200));
  }

  void pinyinInitialsOnBytes_data() {
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QByteArray>("initials");
    // PinyinInitials works on GBK bytes. ASCII bytes pass through, each recognised two-byte
    // character becomes one letter, and any other pair is copied as both bytes.
    QTest::newRow("ascii") << QByteArray("Ab1 ") << QByteArray("Ab1 ");
    QTest::newRow("level-1 啊") << QByteArray("\xB0\xA1") << QByteArray("A");
    QTest::newRow("level-2 齄") << QByteArray("\xF7\xFE") << QByteArray("Z");
    QTest::newRow("symbol row kept") << QByteArray("\xA3\xA8") << QByteArray("\xA3\xA8");
    QTest::newRow("row 55 gap kept") << QByteArray("\xD7\xFA") << QByteArray("\xD7\xFA");
    // GBK extension characters share lead bytes with GB2312 rows but have
    // low trail bytes; they are no GB2312 character and stay as they are.
    QTest::newRow("GBK extension 間 kept") << QByteArray("\xE9\x67") << QByteArray("\xE9\x67");
    QTest::newRow("GBK extension high trail kept") << QByteArray("\xB1\x90") << QByteArray("\xB1\x90");
    // A lead byte with no following byte is copied as it stands.
    QTest::newRow("lead byte at end kept") << QByteArray("a\xB0") << QByteArray("a\xB0");
  }
  void pinyinInitialsOnBytes() {
    QFETCH(QByteArray, gbk);
    QFETCH(QByteArray, initials);
    QCOMPARE(PinyinInitials(gbk), initials);
  }
};

HOTEL_TEST_MAIN(TestNameCode)
#include "tst_namecode.moc"
