// Category tables without screens: level codes of new categories, the
// insert/change/delete rules and building trees from rows.
#include <QSqlQuery>

#include "data/database.h"
#include "masterdata/categoryedit.h"
#include "masterdata/categorystore.h"
#include "masterdata/categorytree.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"

namespace {
// The room category table and its key field, used by Add, Level and PutRow.
const QString kTable = "aa_goodstype";
const QString kKey = "goodstypeid";

// Inserts a category and returns its key (0 when refused).
qint64 Add(const QString &name, qint64 parent = -1, const QString &typed = QString(), QString *message = nullptr) {
  qint64 key = 0;
  const QString m = InsertCategory(kTable, CategoryValues(name, parent), typed, kKey, parent, &key);
  if (message) *message = m;
  return key;
}

QString Level(qint64 id) {
  return QueryValue("select levelcode from aa_goodstype where goodstypeid=?", {id}).toString();
}

// Writes a row straight into the table, skipping InsertCategory and its key counter, so tests can
// plant any level code, even an exhausted or orphaned one; namecode copies the name, tablecode the
// code.
void PutRow(qint64 id, qint64 parent, const QString &name, const QString &code) {
  ExecSql("insert into aa_goodstype(goodstypeid,parentid,name,namecode,levelcode,tablecode)values(?,?,?,?,?,?)",
          {id, parent, name, name, code, code});
}

QStringList Names(const std::vector<CategoryNode> &nodes) {
  QStringList names;
  for (const CategoryNode &n : nodes) names << n.data.name;
  return names;
}
}  // namespace

class TestCategoryStore : public QObject {
  Q_OBJECT
 private slots:
  // Level codes take two characters per level from 0-9 then a-z: 09 is followed by 0a, 0z by 10,
  // and zz has no successor.
  void nextLevelCode_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("next");  // empty: siblings exhausted
    QTest::newRow("first") << ""
                           << ""
                           << "01";
    QTest::newRow("second") << ""
                            << "01"
                            << "02";
    QTest::newRow("after 09") << ""
                              << "09"
                              << "0a";
    QTest::newRow("after 0z") << ""
                              << "0z"
                              << "10";
    QTest::newRow("after 1z") << ""
                              << "1z"
                              << "20";
    QTest::newRow("after zy") << ""
                              << "zy"
                              << "zz";
    QTest::newRow("zz exhausted") << ""
                                  << "zz"
                                  << "";
    QTest::newRow("first child of 03") << "03"
                                       << ""
                                       << "0301";
    QTest::newRow("grandchild") << "0301"
                                << ""
                                << "030101";
    QTest::newRow("child after 030z") << "03"
                                      << "030z"
                                      << "0310";
    QTest::newRow("child exhausted") << "03"
                                     << "03zz"
                                     << "";
    QTest::newRow("stray character") << ""
                                     << "0A"
                                     << "00";
  }
  void nextLevelCode() {
    QFETCH(QString, prefix);
    QFETCH(QString, max);
    QFETCH(QString, next);
    QString code;
    // The return value says whether a code was found; code is compared only then.
    QCOMPARE(NextLevelCode(prefix, max, &code), !next.isEmpty());
    if (!next.isEmpty()) QCOMPARE(code, next);
  }

  void insertNumbersSiblingsAndChildren() {
    TestAppDir dir;
    const qint64 a = Add("标准间");
    const qint64 b = Add("豪华间");
    const qint64 c = Add("套房");
    QCOMPARE(Level(a), QString("01"));
    QCOMPARE(Level(b), QString("02"));
    QCOMPARE(Level(c), QString("03"));
    const qint64 c1 = Add("商务套房", c);
    const qint64 c2 = Add("家庭套房", c);
    const qint64 c11 = Add("朝南", c1);
    QCOMPARE(Level(c1), QString("0301"));
    QCOMPARE(Level(c2), QString("0302"));
    QCOMPARE(Level(c11), QString("030101"));
    // Another parent's children are numbered on their own.
    QCOMPARE(Level(Add("单人间", a)), QString("0101"));

    // namecode is filled from the name: SWTF here, like HHTF and XYKH below, matches the pinyin
    // initials of the name.
    QSqlQuery q =
        ExecSql("select name,namecode,parentid,tablecode,levelcode from aa_goodstype where goodstypeid=?", {c1});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("商务套房"));
    QCOMPARE(q.value(1).toString(), QString("SWTF"));
    QCOMPARE(q.value(2).toLongLong(), c);
    QCOMPARE(q.value(3).toString(), QString("0301"));  // tablecode starts as the level code
    QCOMPARE(q.value(4).toString(), QString("0301"));
    // Keys come from the table's own counter.
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='aa_goodstype'").toLongLong(), c11 + 1);
  }

  void customerCategoriesHaveTheirOwnCounter() {
    TestAppDir dir;
    // aa_companytype starts at key 1 and code 01 although aa_goodstype already used both.
    Add("标准间");
    qint64 key = 0;
    QCOMPARE(InsertCategory("aa_companytype", CategoryValues("协议客户", -1), QString(), "companytypeid", -1, &key),
             QString());
    QCOMPARE(key, 1);
    QCOMPARE(QueryValue("select levelcode from aa_companytype where companytypeid=1").toString(), QString("01"));
    QCOMPARE(QueryValue("select namecode from aa_companytype where companytypeid=1").toString(), QString("XYKH"));
    QCOMPARE(DeleteCategory("aa_companytype", "companytypeid", key), CategoryDelete::Deleted);
  }

  void codesContinueAfterGreatestSibling() {
    TestAppDir dir;
    Add("一");
    const qint64 two = Add("二");
    Add("三");
    QVERIFY(ExecDelete(kTable, "goodstypeid=?", {two}));
    QCOMPARE(Level(Add("四")), QString("04"));  // the gap 02 is not reused

    // The planted 09 becomes the greatest sibling, so the next code is 0a; PutRow's key 100 leaves
    // the counter alone.
    PutRow(100, -1, "九", "09");
    QCOMPARE(Level(Add("十")), QString("0a"));
  }

  void recodedParentKeepsNumberingChildren() {
    TestAppDir dir;
    const qint64 a = Add("甲");
    // Only the tablecode changes; children are still numbered under the levelcode 01, giving 0101.
    QCOMPARE(ChangeCategory(kTable, kKey, a, false, QString(), true, "X9"), QString());
    QCOMPARE(QueryValue("select tablecode from aa_goodstype where goodstypeid=?", {a}).toString(), QString("X9"));
    QCOMPARE(Level(a), QString("01"));
    QCOMPARE(Level(Add("乙", a)), QString("0101"));
  }

  void insertRefusals() {
    TestAppDir dir;
    QString message;
    const qint64 a = Add("甲");

    // The typed code may not be an existing tablecode; nothing is written.
    QCOMPARE(Add("乙", -1, "01", &message), 0);
    QCOMPARE(message, QString("编号重复，请重新输入！"));

    // The parent went away meanwhile.
    QVERIFY(ExecDelete(kTable, "goodstypeid=?", {a}));
    QCOMPARE(Add("丙", a, QString(), &message), 0);
    QCOMPARE(message, QString("您所选择的隶属于(父项)已被其他用户删除，请重新选择！"));

    // Exhausted siblings, at the top and under a parent.
    PutRow(50, -1, "满", "zz");
    QCOMPARE(Add("溢", -1, QString(), &message), 0);
    QCOMPARE(message, QString("节点溢出！"));
    PutRow(51, -1, "父", "05");
    PutRow(52, 51, "子", "05zz");
    QCOMPARE(Add("溢", 51, QString(), &message), 0);
    QCOMPARE(message, QString("节点溢出！"));
    // Deeper codes under the same prefix are not siblings.
    PutRow(53, -1, "父二", "06");
    // 06zzzz lies two levels below 06 and names a missing parent, so it does not use up 06's
    // children; the first child still gets 0601.
    PutRow(54, 55, "孙", "06zzzz");
    QCOMPARE(Level(Add("子二", 53)), QString("0601"));

    // None of the refused inserts left a row.
    QCOMPARE(QueryValue("select count(*) from aa_goodstype where name in ('乙','丙','溢')").toInt(), 0);
  }

  void failedInsertLeavesCounter() {
    TestAppDir dir;
    Add("甲");
    // The counter still reads 1, the key 甲 got, so the refused insert uses up no key.
    AddRefusingTrigger("refuse", "aa_goodstype", "insert");
    QString message;
    QCOMPARE(Add("乙", -1, QString(), &message), 0);
    QCOMPARE(message, QString("保存失败！"));
    QCOMPARE(QueryValue("select maxkey from xt_tablekey where tablename='aa_goodstype'").toInt(), 1);
  }

  void textIsStoredLiterally() {
    TestAppDir dir;
    // Quotes, a statement separator and a comment marker in the name and typed code must be stored
    // as typed.
    const QString nasty = "O'Brien'); drop table aa_goods; --";
    QString message;
    const qint64 id = Add(nasty, -1, "x' or '1'='1", &message);
    QCOMPARE(message, QString());
    QVERIFY(id > 0);
    QCOMPARE(QueryValue("select name from aa_goodstype where goodstypeid=?", {id}).toString(), nasty);
    // A name without Chinese characters is copied into namecode as it is.
    QCOMPARE(QueryValue("select namecode from aa_goodstype where goodstypeid=?", {id}).toString(), nasty);
    QCOMPARE(QueryValue("select count(*) from aa_goods").toInt(), 0);  // table still there

    const QString renamed = "a'b\"c%_";
    QCOMPARE(ChangeCategory(kTable, kKey, id, true, renamed, true, "'1'='1"), QString());
    QCOMPARE(QueryValue("select name from aa_goodstype where goodstypeid=?", {id}).toString(), renamed);
    QCOMPARE(QueryValue("select tablecode from aa_goodstype where goodstypeid=?", {id}).toString(), QString("'1'='1"));
    // A code with quotes is compared literally, not as SQL.
    Add("乙");
    bool taken = false;
    QCOMPARE(ChangeCategory(kTable, kKey, id, false, QString(), true, "' or ''='", &taken), QString());
    QVERIFY(!taken);
  }

  void unknownTablesAreRefused() {
    TestAppDir dir;
    // aa_goods is not a category table and companytypeid is not aa_goodstype's key; both give the
    // plain save failure.
    QCOMPARE(InsertCategory("aa_goods", CategoryValues("x", -1), QString(), "goodsid", -1), QString("保存失败！"));
    QCOMPARE(InsertCategory("aa_goodstype", CategoryValues("x", -1), QString(), "companytypeid", -1),
             QString("保存失败！"));
    // A table name carrying extra SQL is refused outright; the count below shows nothing was
    // inserted or dropped.
    QCOMPARE(DeleteCategory("aa_goodstype; drop table aa_goods", kKey, 1), CategoryDelete::Failed);
    QVERIFY(!DeleteAllCategories("aa_goods", "goodsid"));
    QCOMPARE(QueryValue("select count(*) from aa_goodstype").toInt(), 0);
  }

  void changeRules() {
    TestAppDir dir;
    const qint64 a = Add("甲");
    const qint64 b = Add("乙", a);
    bool taken = false;
    // Renaming only: namecode is recomputed from the new name while tablecode, levelcode and
    // parent stay.
    QCOMPARE(ChangeCategory(kTable, kKey, b, true, "豪华套房", false, QString(), &taken), QString());
    QSqlQuery q =
        ExecSql("select name,namecode,tablecode,levelcode,parentid from aa_goodstype where goodstypeid=?", {b});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("豪华套房"));
    QCOMPARE(q.value(1).toString(), QString("HHTF"));
    QCOMPARE(q.value(2).toString(), QString("0101"));
    QCOMPARE(q.value(3).toString(), QString("0101"));
    QCOMPARE(q.value(4).toLongLong(), a);
    q.finish();

    // Code 01 belongs to 甲, so taken is set and the whole change, rename included, is refused.
    QCOMPARE(ChangeCategory(kTable, kKey, b, true, "丙", true, "01", &taken), QString("编号重复！"));
    QVERIFY(taken);
    QCOMPARE(QueryValue("select name from aa_goodstype where goodstypeid=?", {b}).toString(), QString("豪华套房"));
  }

  void editorStateAcrossSaves() {
    TestAppDir dir;
    CategoryEdit edit;
    edit.TableName = kTable;
    edit.KeyField = kKey;
    edit.EditMode = CategoryEdit::NewSibling;
    edit.Start(QString(), QString());
    // A blank name is refused before anything is saved.
    QCOMPARE(edit.Save("   ", QString()).message, QString("名称不能为空！"));
    QVERIFY(!edit.Saved);
    QVERIFY(edit.Save("标准间", "A1").Ok());
    QVERIFY(edit.Saved);
    // After a new save, OldName is empty and OldCode keeps the typed code; IsChanged compares
    // against these two.
    QCOMPARE(edit.OldName, QString());
    QCOMPARE(edit.OldCode, QString("A1"));
    QVERIFY(!edit.IsChanged(QString(), "A1"));
    QVERIFY(edit.IsChanged("x", "A1"));

    CategoryEdit change;
    change.TableName = kTable;
    change.KeyField = kKey;
    change.EditMode = CategoryEdit::Change;
    change.NodeId = edit.LastInsertedId();
    change.Start("标准间", "01");
    QVERIFY(!change.IsChanged("标准间", "01"));
    // Saving unchanged values succeeds without writing, so Saved stays false.
    QVERIFY(change.Save("标准间", "01").Ok());  // nothing to do
    QVERIFY(!change.Saved);
    // Once cancelled, IsChanged reports nothing even for a different name.
    change.Cancelled = true;
    QVERIFY(!change.IsChanged("别的", "01"));
  }

  void deleteRules() {
    TestAppDir dir;
    const qint64 a = Add("甲");
    const qint64 b = Add("乙", a);
    ExecSql("insert into aa_goods(goodsid,name,goodstypeid)values(1,'101',?)", {b});
    // 甲 has a child and cannot go; the room on 乙 does not stop 乙's deletion.
    QCOMPARE(DeleteCategory(kTable, kKey, a), CategoryDelete::HasChildren);
    QCOMPARE(DeleteCategory(kTable, kKey, b), CategoryDelete::Deleted);
    // A room keeps the key of its deleted category.
    QCOMPARE(QueryValue("select goodstypeid from aa_goods where goodsid=1").toLongLong(), b);
    QCOMPARE(DeleteCategory(kTable, kKey, a), CategoryDelete::Deleted);
    Add("丙");
    // With every row gone, numbering starts over: 丙 gets 01, 戊 02 and its child 丁 0201.
    QCOMPARE(Level(Add("丁", Add("戊"))), QString("0201"));
    QVERIFY(DeleteAllCategories(kTable, kKey));
    QCOMPARE(QueryValue("select count(*) from aa_goodstype").toInt(), 0);
  }

  void buildTreeFromRows() {
    TestAppDir dir;
    // Rows in tablecode order, but a child sorts before its parent (its
    // parent's code was changed), one row lost its parent, and two rows
    // name each other as parent.
    PutRow(1, -1, "甲", "01");
    PutRow(2, -1, "乙", "02");
    PutRow(3, 1, "甲二", "0102");
    PutRow(4, 1, "甲一", "0101");
    PutRow(5, 2, "乙一", "0201");
    // 乙's tablecode 99 now sorts it after everything, its child 乙一 at 0201 included.
    ExecSql("update aa_goodstype set tablecode='99' where goodstypeid=2");
    // Parent 77 does not exist, rows 7 and 8 name each other, and row 9 names itself.
    PutRow(6, 77, "孤儿", "0501");
    PutRow(7, 8, "环甲", "0601");
    PutRow(8, 7, "环乙", "0701");
    PutRow(9, 9, "自指", "0801");

    bool ok = false;
    const CategoryTree plain = LoadCategoryTree(false, kTable, kKey, &ok);
    QVERIFY(ok);
    // Children come in code order (甲一 0101 before 甲二 0102); rows with a missing or circular parent
    // land at the top level instead of being dropped, 环乙 there holding 环甲, and 乙 last by its code
    // 99.
    QCOMPARE(Names(plain), QStringList({"甲", "孤儿", "环乙", "自指", "乙"}));
    QCOMPARE(Names(plain[0].children), QStringList({"甲一", "甲二"}));
    QCOMPARE(Names(plain[4].children), QStringList({"乙一"}));
    QCOMPARE(Names(plain[2].children), QStringList({"环甲"}));
    QCOMPARE(plain[0].children[0].data.levelcode, QString("0101"));
    QCOMPARE(plain[0].children[0].data.parentid, 1);

    const CategoryTree rooted = LoadCategoryTree(true, kTable, kKey);
    QCOMPARE(rooted.size(), size_t(4));  // 全部 and the three without a parent row
    const CategoryNodeData root = rooted[0].data;
    // The 全部 root is made up, not read: id and parent -1, both codes "-1".
    QCOMPARE(root.id, -1);
    QCOMPARE(root.parentid, -1);
    QCOMPARE(root.name, QString("全部"));
    QCOMPARE(root.levelcode, QString("-1"));
    QCOMPARE(root.tablecode, QString("-1"));
    // Only rows whose parent is -1 go under 全部; the orphan, the loop and the self-parented row
    // stay beside it.
    QCOMPARE(Names(rooted[0].children), QStringList({"甲", "乙"}));
    // FindCategoryNode searches every depth: 甲一 (key 4) is a grandchild of the root.
    QVERIFY(FindCategoryNode(rooted, 4));
    QCOMPARE(FindCategoryNode(rooted, 5)->data.name, QString("乙一"));
    QVERIFY(!FindCategoryNode(rooted, 42));

    // An unreadable table leaves an empty tree (the root alone).
    ExecSql("drop table aa_companytype");
    // A failed load sets ok to false and, with the root requested, leaves only that root.
    const CategoryTree broken = LoadCategoryTree(true, "aa_companytype", "companytypeid", &ok);
    QVERIFY(!ok);
    QCOMPARE(broken.size(), size_t(1));
    QVERIFY(broken[0].children.empty());
  }
};

HOTEL_TEST_MAIN(TestCategoryStore)
#include "tst_categorystore.moc"
