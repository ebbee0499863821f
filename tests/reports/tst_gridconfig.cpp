// Grid column configuration: the installed rows of every grid, the checks of
// the configuration window, saving and restoring through the real window, and
// the column sets list grids and entry frames read.
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

#include "data/database.h"
#include "data/gridconfig.h"
#include "data/sqldialect.h"
#include "reports/ui/columnconfigdialog.h"
#include "reports/ui/gridcolumns.h"
#include "reports/ui/registerreports.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"
#include "tour/tourregistry.h"
#include "tour/tourshots.h"
#include "widgets/commandregistry.h"

namespace {

// Three named grids plus the summary grids 0 to 6, so ten names in all.
QStringList allGridNames() {
  QStringList names = {kGridQueryList, kGridEntryLines, kGridDetailReport};
  for (int i = 0; i <= 6; ++i) names << SummaryGridName(i);
  return names;
}

// Turns each stored row into the text the configuration window edits (default caption, caption,
// width, order), in load order. Saving this list unchanged must pass CheckGridEdits.
QList<GridColumnEdit> editsOf(const QString &grid) {
  QList<GridColumnEdit> edits;
  for (const GridConfigRow &r : LoadGridRows(grid))
    edits.append({r.defaultcaption, r.colcaption, QString::number(r.colwidth), QString::number(r.colno)});
  return edits;
}

// Column name -> declared type of a table.
QHash<QString, QString> columnTypes(const QString &table) {
  QHash<QString, QString> types;
  if (OnServer()) {
    QSqlQuery q = ExecSql(
        "select column_name,data_type from information_schema.columns where table_schema=current_schema() "
        "and table_name=?",
        {table});
    while (q.next()) types.insert(q.value(0).toString(), q.value(1).toString().toLower());
    return types;
  }
  QSqlQuery q = ExecSql(QStringLiteral("pragma table_info(") + table + QLatin1Char(')'));
  while (q.next()) types.insert(q.value(1).toString(), q.value(2).toString().toLower());
  return types;
}

// Only these four lowercased type names count as numbers; every other type is treated as text.
bool isNumberType(const QString &type) {
  return type == "real" || type == "integer" || type == "numeric" || type == "bigint";
}

struct RowState {
  QString caption;
  int width;
  int order;
};

// A missing row gives the caption "<missing>" with zeros, so the comparisons fail with a readable
// value instead of reading an invalid query.
RowState stored(const QString &grid, const QString &defaultCaption) {
  QSqlQuery q = ExecSql("select colcaption,colwidth,colno from g_config where gridname=? and defaultcaption=?",
                        {grid, defaultCaption});
  if (!q.next()) return {QStringLiteral("<missing>"), 0, 0};
  return {q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()};
}

// Counts rows whose caption, width or order differs from the installed defaults; 0 means the grid
// is exactly as installed.
int changedRows(const QString &grid) {
  return QueryValue(
             "select count(*) from g_config where gridname=? and (colcaption<>defaultcaption or "
             "colwidth<>defaultwidth or colno<>defaultcolno)",
             {grid})
      .toInt();
}

// Column 0 of the window holds the read-only default caption, which identifies a row; returns -1
// if no row matches.
int rowOf(QTableWidget *grid, const QString &defaultCaption) {
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 0)->text() == defaultCaption) return r;
  return -1;
}

// Key presses carrying each character (keyClicks knows only Latin-1).
void typeText(QWidget *w, const QString &text) {
  // Each character goes as its own key event with the character as text, which the line editor
  // inserts as typed.
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types into a cell through its editor and leaves it with Tab, as the user does.
void typeIntoCell(QTableWidget *grid, int row, int column, const QString &text) {
  // Making a cell current is enough to get its editor, because the window shows a line editor as
  // the index widget of the current cell. Leaving with Tab commits the text as a user would.
  grid->setCurrentCell(row, column);
  auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
  QVERIFY2(editor, "the cell editor opens with the current cell");
  editor->selectAll();
  // Typing nothing would keep the selected text, so an empty value is made by deleting the
  // selection.
  if (text.isEmpty())
    QTest::keyClick(editor, Qt::Key_Delete);
  else
    typeText(editor, text);
  QTest::keyClick(editor, Qt::Key_Tab);
}

// Finds a button by object name; returns null if there is none.
QPushButton *button(QWidget *form, const char *name) { return form->findChild<QPushButton *>(name); }

}  // namespace

class TestGridConfig : public QObject {
  Q_OBJECT
 private slots:
  // Each installed row must start equal to its defaults, fit the grid's column limit, name a field
  // that really exists, and be right-aligned exactly when that field is a number.
  void installedRowsFitTheirGrids() {
    TestAppDir dir;
    const QHash<QString, QString> sale = columnTypes("ss_sale");
    const QHash<QString, QString> line = columnTypes("ss_saledetail");
    for (const QString &grid : allGridNames()) {
      const QList<GridConfigRow> rows = LoadGridRows(grid);
      QVERIFY2(!rows.isEmpty(), qPrintable(grid));
      QVERIFY(rows.size() <= kMaxGridColumns);
      QSet<QString> defaults;
      for (const GridConfigRow &r : rows) {
        const QString where = grid + "/" + r.defaultcaption;
        QVERIFY2(!r.colcaption.isEmpty() && r.colwidth > 0, qPrintable(where));
        QCOMPARE(r.colcaption, r.defaultcaption);
        QCOMPARE(r.colwidth, r.defaultwidth);
        QCOMPARE(r.colno, r.defaultcolno);
        QVERIFY2(!defaults.contains(r.defaultcaption), qPrintable(where));  // saving finds rows by it
        defaults.insert(r.defaultcaption);

        // The field exists in the grid's result set, and numbers are right-aligned.
        QString type;
        if (grid == kGridQueryList) {
          QVERIFY2(sale.contains(r.colname), qPrintable(where));
          type = sale.value(r.colname);
        } else if (grid == kGridEntryLines) {
          // The line-number row of the entry grid has no field, so its field and alignment checks
          // are skipped.
          if (r.colname == kNoFieldColumn) continue;
          QVERIFY2(line.contains(r.colname), qPrintable(where));
          type = line.value(r.colname);
        } else if (grid == kGridDetailReport) {
          // Strips everything up to the first '.'; with no dot, indexOf gives -1 and mid(0) keeps
          // the whole name, so "a.amt" gives "amt" and "amt" stays "amt".
          const QString bare = r.colname.mid(r.colname.indexOf('.') + 1);
          const bool inSale = sale.contains(bare), inLine = line.contains(bare);
          QVERIFY2(inSale || inLine, qPrintable(where));
          // Names both tables share carry the prefix "a." (line) or "b." (receipt).
          if (inSale && inLine)
            QVERIFY2(r.colname.startsWith("a.") || r.colname.startsWith("b."), qPrintable(where));
          else
            QCOMPARE(r.colname, bare);
          // The type comes from the receipt table when the name has the prefix "b." or is not a
          // line field; otherwise it comes from the line table.
          type = r.colname.startsWith("b.") || !inLine ? sale.value(bare) : line.value(bare);
        } else {
          // In summary grids, "by_" fields are numbers and must name a line column after the
          // prefix (by_qty needs qty); all other fields count as text.
          type = r.colname.startsWith("by_") ? "real" : "text";
          if (type == "real") QVERIFY2(line.contains(r.colname.mid(3)), qPrintable(where));
        }
        QVERIFY2(r.rightAligned() == isNumberType(type), qPrintable(where + " " + type));
      }
      // Saving the rows unchanged must pass every check, which returns an empty message.
      QCOMPARE(CheckGridEdits(grid, editsOf(grid)), QString());
    }

    QVERIFY(LoadGridRows(kGridQueryList).size() <= kMaxLabelCaptions);
    const QList<GridConfigRow> entry = LoadGridRows(kGridEntryLines);
    // The entry grid has nine rows: the line number 序 at order 0 with no field, then 房号 at order
    // 1.
    QCOMPARE(entry.size(), 9);
    QCOMPARE(entry[0].defaultcaption, QString("序"));
    QCOMPARE(entry[0].colno, 0);
    QCOMPARE(entry[0].colname, kNoFieldColumn);
    QCOMPARE(entry[1].defaultcaption, QString("房号"));
    QCOMPARE(entry[1].colno, 1);
    QStringList identities;
    for (const GridConfigRow &r : entry) identities << r.defaultcaption;
    for (const char *c : {"房号", "入住时间", "退房时间", "数量", "单位", "单价", "房费", "备注"})
      QVERIFY2(identities.contains(c), c);

    // Every label of the entry frames has its caption row.
    const QList<LabelCaption> labels = ReceiptLabelCaptions();
    for (const char *c : {"客户名称", "联系人", "联系电话", "地址", "证件号码", "主管", "会计", "收款人", "收款方式",
                          "备注", "其它费用", "押金", "优惠金额", "应收金额", "实收金额", "大写金额"}) {
      bool found = false;
      for (const LabelCaption &l : labels) found = found || l.defaultCaption == c;
      QVERIFY2(found, c);
    }
    // This grid's second row reads the field unit_name.
    QVERIFY(LoadGridRows("单据汇总1").size() > 0);
    QCOMPARE(LoadGridRows("单据汇总1")[1].colname, QString("unit_name"));
  }

  // An empty expected message means the edits are accepted. Captions must not be empty. Width and
  // order accept -1 and 0 except on the rows the entry grid pins. 序 must be 0 in every grid, 编号
  // and 房号 must be 1 only in the entry grid, and the first failing row from the top is reported,
  // its caption checked before its width.
  void checks_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("changes");  // "default caption|field|value", field caption/width/order/default
    QTest::addColumn<QString>("expected");
    const QString detail = kGridDetailReport, entry = kGridEntryLines;
    QTest::newRow("empty caption") << detail << QStringList{"房号|caption|"} << "保存失败！列名(房号)不能为空！";
    QTest::newRow("width letters") << detail << QStringList{"数量|width|abc"}
                                   << "保存失败！列名(数量)的列宽必须为大于0的整数！";
    QTest::newRow("width fraction") << detail << QStringList{"数量|width|1.5"}
                                    << "保存失败！列名(数量)的列宽必须为大于0的整数！";
    QTest::newRow("width empty") << entry << QStringList{"单位|width|"}
                                 << "保存失败！列名(单位)的列宽必须为大于0的整数！";
    QTest::newRow("width -1 hides") << detail << QStringList{"数量|width|-1"} << "";
    QTest::newRow("width 0 in entry grid") << entry << QStringList{"备注|width|0"} << "";
    QTest::newRow("编号 width 0 in entry grid")
        << entry << QStringList{"房号|default|编号", "编号|width|0"} << "保存失败！列名(编号)的列宽必须为大于0的整数！";
    QTest::newRow("房号 hidden in entry grid")
        << entry << QStringList{"房号|width|-1"} << "保存失败！列名(房号)的列宽必须为大于0的整数！";
    QTest::newRow("编号 width 0 elsewhere") << detail << QStringList{"房号|default|编号", "编号|width|0"} << "";
    QTest::newRow("order letters") << detail << QStringList{"单价|order|x"}
                                   << "保存失败！列名(单价)的顺序必须为大于0的整数！";
    QTest::newRow("order 0 in detail") << detail << QStringList{"单价|order|0"} << "";
    QTest::newRow("order -5 in detail") << detail << QStringList{"单价|order|-5"} << "";
    QTest::newRow("order 0 in entry grid")
        << entry << QStringList{"单价|order|0"} << "保存失败！列名(单价)的顺序必须为大于0的整数！";
    QTest::newRow("order -5 in entry grid")
        << entry << QStringList{"数量|order|-5"} << "保存失败！列名(数量)的顺序必须为大于0的整数！";
    QTest::newRow("序 not 0") << entry << QStringList{"序|order|2"} << "保存失败！列名(序)的顺序必须为“0”！";
    QTest::newRow("序 not 0 in any grid")
        << "单据汇总0" << QStringList{"数量|default|序", "序|order|3"} << "保存失败！列名(序)的顺序必须为“0”！";
    QTest::newRow("编号 not 1") << entry << QStringList{"房号|default|编号", "编号|order|2"}
                                << "保存失败！列名(编号)的顺序必须为“1”！";
    QTest::newRow("房号 not 1") << entry << QStringList{"房号|order|3"} << "保存失败！列名(房号)的顺序必须为“1”！";
    QTest::newRow("编号 any order elsewhere") << detail << QStringList{"房号|default|编号", "编号|order|4"} << "";
    QTest::newRow("top row reported first") << detail << QStringList{"单据编号|order|x", "开单日期|caption|"}
                                            << "保存失败！列名(单据编号)的顺序必须为大于0的整数！";
    QTest::newRow("checks in order within a row")
        << detail << QStringList{"数量|width|x", "数量|caption|"} << "保存失败！列名(数量)不能为空！";
  }
  // Each change applies to every edit with that default caption. A "default" change renames the
  // row, so a later change in the same list targets the new name; that is how rules for 编号 or 序
  // are tried on grids that lack such rows. An unmatched change fails the test.
  void checks() {
    QFETCH(QString, grid);
    QFETCH(QStringList, changes);
    QFETCH(QString, expected);
    TestAppDir dir;
    QList<GridColumnEdit> edits = editsOf(grid);
    for (const QString &change : changes) {
      const QStringList p = change.split('|');
      bool found = false;
      for (GridColumnEdit &e : edits) {
        if (e.defaultCaption != p[0]) continue;
        found = true;
        if (p[1] == "caption") e.caption = p[2];
        if (p[1] == "width") e.width = p[2];
        if (p[1] == "order") e.order = p[2];
        if (p[1] == "default") e.defaultCaption = p[2];
      }
      QVERIFY2(found, qPrintable(change));
    }
    QCOMPARE(CheckGridEdits(grid, edits), expected);
  }

  void windowSavesEditedCells() {
    TestAppDir dir;
    MessageRecorder rec;
    ColumnConfigDialog form;
    form.SetGridName(kGridDetailReport);
    form.SetTitlePrefix("单据明细");
    form.show();
    QCOMPARE(form.windowTitle(), QString("单据明细表格列配置(如不显示某些字段可将宽度设置为-1)"));
    auto *grid = form.findChild<QTableWidget *>("StringGrid1");
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), 4);
    QCOMPARE(grid->horizontalHeaderItem(3)->text(), QString("自定义顺序"));
    QCOMPARE(grid->rowCount(), LoadGridRows(kGridDetailReport).size());
    // The default caption column cannot be edited, since saving finds rows by it.
    QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));

    const int room = rowOf(grid, "房号");
    typeIntoCell(grid, room, 1, "客人's 房");
    QCOMPARE(grid->currentColumn(), 2);  // Tab moved on to the width
    typeIntoCell(grid, room, 2, "-1");
    typeIntoCell(grid, room, 3, "0");
    // The last edit stays in the open editor until 保存 takes it over.
    const int price = rowOf(grid, "单价");
    grid->setCurrentCell(price, 2);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, "95");

    // BitBtn1 saves: with valid edits the window closes, reports a change and shows no message.
    QTest::mouseClick(button(&form, "BitBtn1"), Qt::LeftButton);
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(form.Changed());
    QVERIFY(!form.isVisible());
    const RowState r = stored(kGridDetailReport, "房号");
    QCOMPARE(r.caption, QString("客人's 房"));  // the apostrophe is stored as typed
    QCOMPARE(r.width, -1);
    QCOMPARE(r.order, 0);
    QCOMPARE(stored(kGridDetailReport, "单价").width, 95);
    // Only the two edited rows, 房号 and 单价, differ from their defaults.
    QCOMPARE(changedRows(kGridDetailReport), 2);

    // Hidden from the report's columns, still listed for configuration.
    for (const AppliedColumn &c : AppliedGridColumns(kGridDetailReport)) QVERIFY(c.field != "tablecode");
    ColumnConfigDialog again;
    again.SetGridName(kGridDetailReport);
    again.show();
    auto *grid2 = again.findChild<QTableWidget *>("StringGrid1");
    // Rows are listed by order, so the row saved with order 0 comes back at the top.
    QCOMPARE(grid2->item(0, 0)->text(), QString("房号"));  // order 0 comes first
    QCOMPARE(grid2->item(0, 1)->text(), QString("客人's 房"));
    QCOMPARE(grid2->item(0, 2)->text(), QString("-1"));
  }

  // One invalid order refuses the whole save: the valid caption edit is not stored either, the
  // window stays open and the typed text stays in the grid.
  void refusedSaveKeepsWindowAndData() {
    TestAppDir dir;
    MessageRecorder rec;
    ColumnConfigDialog form;
    form.SetGridName(kGridEntryLines);
    form.show();
    auto *grid = form.findChild<QTableWidget *>("StringGrid1");
    typeIntoCell(grid, rowOf(grid, "单位"), 1, "计量");
    typeIntoCell(grid, rowOf(grid, "数量"), 3, "0");
    QTest::mouseClick(button(&form, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(rec.texts(), QStringList{"保存失败！列名(数量)的顺序必须为大于0的整数！"});
    QCOMPARE(rec.messages.first().title, QString("提示"));
    QVERIFY(form.isVisible());
    QVERIFY(!form.Changed());
    QCOMPARE(grid->item(rowOf(grid, "单位"), 1)->text(), QString("计量"));
    QCOMPARE(changedRows(kGridEntryLines), 0);

    // Tab from the last column goes on to the next row's caption; Esc in the
    // open editor closes the window without saving.
    grid->setCurrentCell(0, 3);
    // Tab wraps from the order column to column 1 of the next row, skipping the read-only default
    // caption.
    QTest::keyClick(grid->indexWidget(grid->currentIndex()), Qt::Key_Tab);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
    QTest::keyClick(grid->indexWidget(grid->currentIndex()), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(changedRows(kGridEntryLines), 0);
  }

  // The trigger makes the update of the 实收金额 row fail after the 单据编号 row was written. The test
  // expects that earlier write undone as well, with one plain failure message and the window kept
  // open.
  void databaseErrorSavesNothing() {
    TestAppDir dir;
    MessageRecorder rec;
    ColumnConfigDialog form;
    form.SetGridName(kGridDetailReport);
    form.show();
    auto *grid = form.findChild<QTableWidget *>("StringGrid1");
    typeIntoCell(grid, rowOf(grid, "单据编号"), 1, "票号");
    typeIntoCell(grid, rowOf(grid, "实收金额"), 1, "实收");
    // The update of a later row fails after earlier rows were written.
    AddRefusingTrigger("t_fail", "g_config", "update", "new.defaultcaption='实收金额'");
    QTest::mouseClick(button(&form, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(rec.texts(), QStringList{"保存失败！"});
    QVERIFY(form.isVisible());
    QVERIFY(!form.Changed());
    QCOMPARE(changedRows(kGridDetailReport), 0);
    QCOMPARE(grid->item(rowOf(grid, "单据编号"), 1)->text(), QString("票号"));
  }

  void restoreAffectsOnlyEditedGrid() {
    TestAppDir dir;
    MessageRecorder rec;
    QString message;
    QList<GridColumnEdit> detail = editsOf(kGridDetailReport);
    detail[0].caption = "票号";
    detail[1].width = "-1";
    detail[2].order = "40";
    // Stored edits in two grids, so the restore below can be shown to touch only the grid it was
    // opened for.
    QCOMPARE(SaveGridEdits(kGridDetailReport, detail, &message), GridSaveResult::Saved);
    QList<GridColumnEdit> entry = editsOf(kGridEntryLines);
    entry[2].caption = "入住";
    QCOMPARE(SaveGridEdits(kGridEntryLines, entry, &message), GridSaveResult::Saved);

    ColumnConfigDialog form;
    form.SetGridName(kGridDetailReport);
    form.show();
    // BitBtn2 restores the shown grid's defaults, keeps the window open, counts as a change and
    // reloads the table, so row 0 shows 单据编号 again.
    QTest::mouseClick(button(&form, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(rec.texts(), QStringList{"恢复成功！"});
    QVERIFY(form.isVisible());
    QVERIFY(form.Changed());
    QCOMPARE(changedRows(kGridDetailReport), 0);
    QCOMPARE(changedRows(kGridEntryLines), 1);
    auto *grid = form.findChild<QTableWidget *>("StringGrid1");
    QCOMPARE(grid->item(0, 1)->text(), QString("单据编号"));

    // Clearing the data resets every grid.
    {
      // Resets every grid inside one transaction, which must commit; afterwards all ten grids are
      // as installed.
      Transaction t;
      ResetAllGridConfigs();
      QVERIFY(t.Commit());
    }
    for (const QString &g : allGridNames()) QCOMPARE(changedRows(g), 0);
  }

  // Rows with equal order keep recid order. Giving every row order 5 and then the first row order
  // 6 moves only that row to the end.
  void equalOrdersFollowRecid() {
    TestAppDir dir;
    const QList<GridConfigRow> before = LoadGridRows("单据汇总2");
    ExecSql("update g_config set colno=5 where gridname='单据汇总2'");
    // The first installed row moves behind all others; the rest keep recid order.
    ExecSql("update g_config set colno=6 where recid=?", {before.first().recid});
    const QList<GridConfigRow> after = LoadGridRows("单据汇总2");
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i + 1 < after.size(); ++i) QCOMPARE(after[i].recid, before[i + 1].recid);
    QCOMPARE(after.last().recid, before.first().recid);
    const QList<AppliedColumn> applied = AppliedGridColumns("单据汇总2");
    // Applied columns follow the same order, so the moved first row, whose field is companyname,
    // comes last.
    QCOMPARE(applied.first().field, before[1].colname);
    QCOMPARE(applied.last().field, QString("companyname"));
  }

  void appliedColumnsAndEntryReaders() {
    TestAppDir dir;
    // The line list skips the line-number column; the entry grid keeps it.
    const QList<AppliedColumn> lines = AppliedGridColumns(kGridEntryLines);
    // Nine entry rows minus the line-number row gives eight applied columns.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.first().field, QString("tablecode"));
    // GridFieldList keeps the given fields first and then appends the fields of the given columns.
    QCOMPARE(GridFieldList("saleid,saledetailid", lines.mid(0, 2)), QString("saleid,saledetailid,tablecode,indate"));
    QList<GridColumnEdit> entry = editsOf(kGridEntryLines);
    for (GridColumnEdit &e : entry) {
      if (e.defaultCaption == "备注") e.width = "-1";
      if (e.defaultCaption == "数量") e.caption = "天数";
    }
    QString message;
    QCOMPARE(SaveGridEdits(kGridEntryLines, entry, &message), GridSaveResult::Saved);
    // Width -1 on 备注 drops it from the applied columns (8 to 7), while the entry grid still lists
    // all nine rows with that width and the renamed caption.
    QCOMPARE(AppliedGridColumns(kGridEntryLines).size(), 7);
    const QList<EntryGridColumn> grid = EntryGridColumns();
    QCOMPARE(grid.size(), 9);
    QCOMPARE(grid[0].identity, QString("序"));
    QCOMPARE(grid[8].identity, QString("备注"));
    QCOMPARE(grid[8].width, -1);
    QCOMPARE(grid[4].caption, QString("天数"));

    QList<GridColumnEdit> query = editsOf(kGridQueryList);
    for (GridColumnEdit &e : query)
      if (e.defaultCaption == "客户名称") e.caption = "宾客姓名";
    QCOMPARE(SaveGridEdits(kGridQueryList, query, &message), GridSaveResult::Saved);
    const QList<LabelCaption> labels = ReceiptLabelCaptions();
    // Label captions follow the query list's captions and get a full-width colon; a name with no
    // label gets the colon too.
    QCOMPARE(LabelCaptionText(labels, "客户名称"), QString("宾客姓名："));
    QCOMPARE(LabelCaptionText(labels, "押金"), QString("押金："));
    QCOMPARE(LabelCaptionText(labels, "不存在"), QString("不存在："));

    // Applied to a table view: captions, widths, alignment and field names.
    const QList<AppliedColumn> cols = AppliedGridColumns("单据汇总0");
    QStandardItemModel model;
    model.appendRow(new QStandardItem("old"));
    QTableView view;
    view.setModel(&model);
    // Applying columns clears the model's rows and sets one column per applied column, with its
    // caption, its field under UserRole, its alignment and its width.
    ApplyGridColumns(&model, &view, cols);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), cols.size());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("开单日期"));
    QCOMPARE(model.horizontalHeaderItem(1)->data(Qt::UserRole).toString(), QString("by_qty"));
    QVERIFY(model.horizontalHeaderItem(1)->textAlignment() & Qt::AlignRight);
    QVERIFY(model.horizontalHeaderItem(0)->textAlignment() & Qt::AlignLeft);
    QCOMPARE(view.columnWidth(0), cols[0].width);
  }

  void registeredCommandAndTourShot() {
    TestAppDir dir;
    RegisterReportsScreens();
    RegisterReportsTourShots();
    // Registration adds the configuration command by name and a tour shot that builds the window
    // for the entry grid with its nine rows; the test owns and deletes that window.
    QVERIFY(FindAction("表格列配置"));
    QWidget *shot = nullptr;
    for (const TourShot &s : TourShots())
      if (s.name.contains("grid_config")) shot = s.make();
    QVERIFY(shot);
    QCOMPARE(shot->windowTitle(), QString("单据录入表格列配置(如不显示某些字段可将宽度设置为-1)"));
    QCOMPARE(shot->findChild<QTableWidget *>("StringGrid1")->rowCount(), 9);
    delete shot;
  }
};

HOTEL_TEST_MAIN(TestGridConfig)
#include "tst_gridconfig.moc"
