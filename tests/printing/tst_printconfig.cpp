// Print styles: the style list and its actions, the style edit dialog and
// the blank receipt dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

#include "core/session.h"
#include "data/database.h"
#include "printing/printstyles.h"
#include "printing/stylepaper.h"
#include "printing/ui/printbill.h"
#include "printing/ui/printconfig.h"
#include "printing/ui/reportpreview.h"
#include "support/testenv.h"

namespace {

// Finds a child widget by object name. A missing name aborts the run with qFatal instead of
// returning null.
template <typename T>
T *Child(QWidget *w, const char *name) {
  T *c = w->findChild<T *>(QLatin1String(name));
  if (!c) qFatal("no child %s", name);
  return c;
}

// An unreadable or missing file reads as an empty array.
QByteArray Content(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the first-column text of each row of the style grid, in display order.
QStringList GridNames(PrintStyleListDialog &w) {
  auto *grid = Child<QTableWidget>(&w, "DBGridEh6");
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
  return out;
}

void SelectRow(PrintStyleListDialog &w, int row) { Child<QTableWidget>(&w, "DBGridEh6")->selectRow(row); }

// Runs `work` on the modal dialog that `open` brings up.
void WithModal(const std::function<void()> &open, const std::function<void(QWidget *)> &work) {
  bool ran = false;
  // The zero-delay timer fires once an event loop runs. The modal dialog's own loop runs inside
  // open(), so by then activeModalWidget is that dialog.
  QTimer::singleShot(0, [&] {
    QWidget *modal = QApplication::activeModalWidget();
    if (modal) {
      work(modal);
      ran = true;
      // Closing a dialog that is still visible lets open() return even when the work did not
      // accept or reject it.
      if (modal->isVisible()) modal->close();
    }
  });
  open();
  // ran stays false if no modal dialog appeared while open() ran.
  QVERIFY(ran);
}

}  // namespace

class TestPrintConfig : public QObject {
  Q_OBJECT
 private slots:
  void listShowsDefaultStylesFirst() {
    TestAppDir dir;
    // Inserts a third style with defaultstyle -1 and file number 3.
    ExecSql(
        "insert into pr_printcfg(stylename,MydefineName,PrintFile,defaultstyle,DefaultName,curno)"
        "values('第三样式','','ss_sale3.fr3',-1,'收据',3)");
    PrintStyleListDialog w;
    // The inserted style comes before 二等分收据, and the first row is the current one.
    QCOMPARE(GridNames(w), QStringList({"A4收据", "第三样式", "二等分收据"}));
    QCOMPARE(w.current()->stylename, QString("A4收据"));
  }

  void newStyleCopiesTheSampleAndNumbersTheFile() {
    TestAppDir dir;
    MessageRecorder messages;
    PrintStyleListDialog w;
    // BitBtn2 on the list opens the dialog in new-style mode.
    WithModal([&] { Child<QPushButton>(&w, "BitBtn2")->click(); },
              [](QWidget *d) {
                // In new mode, Edit2 is prefilled with 收据 and ComboBox1 is disabled.
                QCOMPARE(Child<QLineEdit>(d, "Edit2")->text(), QString("收据"));
                QVERIFY(!Child<QComboBox>(d, "ComboBox1")->isEnabled());
                Child<QPushButton>(d, "BitBtn2")->click();  // empty name
                QCOMPARE(d->isVisible(), true);
                Child<QLineEdit>(d, "Edit1")->setText("a4收据");  // taken, letters ignoring case
                Child<QPushButton>(d, "BitBtn2")->click();
                Child<QLineEdit>(d, "Edit1")->setText("豪华收据");
                // CheckBox1 is stored as defaultstyle -1.
                Child<QCheckBox>(d, "CheckBox1")->setChecked(true);
                Child<QPushButton>(d, "BitBtn2")->click();
                QVERIFY(!d->isVisible());
              });
    // The two refusals are recorded in the order they were made.
    QCOMPARE(messages.texts(), QStringList({"样式名称不能为空！", "样式名称重复！"}));
    QSqlQuery q = ExecSql(
        "select stylename,MydefineName,PrintFile,defaultstyle,DefaultName,curno from pr_printcfg "
        "where stylename='豪华收据'");
    QVERIFY(q.next());
    // ss_sale1 and ss_sale2 already exist, so the new style gets file number 3, stored in curno.
    QCOMPARE(q.value(2).toString(), QString("ss_sale3.fr3"));
    QCOMPARE(q.value(1).toString(), QString("收据"));
    QCOMPARE(q.value(3).toInt(), -1);
    QCOMPARE(q.value(4).toString(), QString("收据"));
    QCOMPARE(q.value(5).toInt(), 3);
    // The new style's file is a byte-for-byte copy of the sample template.
    QCOMPARE(Content(AppFile("Print/ss_sale3.fr3")), Content(SampleTemplatePath()));
    QCOMPARE(GridNames(w), QStringList({"A4收据", "豪华收据", "二等分收据"}));

    // Modify mode shows the row, the whole file name included.
    SelectRow(w, 1);
    // BitBtn8 opens the selected row in modify mode.
    WithModal([&] { Child<QPushButton>(&w, "BitBtn8")->click(); },
              [](QWidget *d) {
                QCOMPARE(Child<QLineEdit>(d, "Edit1")->text(), QString("豪华收据"));
                QCOMPARE(Child<QLineEdit>(d, "Edit3")->text(), QString("ss_sale3.fr3"));
                QVERIFY(Child<QCheckBox>(d, "CheckBox1")->isChecked());
                // Edit2 is saved into MydefineName.
                Child<QLineEdit>(d, "Edit2")->setText("押金收据");
                Child<QPushButton>(d, "BitBtn2")->click();
              });
    QCOMPARE(QueryValue("select MydefineName from pr_printcfg where stylename='豪华收据'").toString(),
             QString("押金收据"));
  }

  void newStyleRules() {
    TestAppDir dir;
    // An empty table starts at 1 and overwrites a file of that name.
    ExecSql("delete from pr_printcfg");
    // SaveNewStyle returns an empty string on success and the message text on failure.
    QCOMPARE(SaveNewStyle("样式", "", false, QString()), QString());
    QCOMPARE(QueryValue("select curno from pr_printcfg").toInt(), 1);
    QCOMPARE(Content(AppFile("Print/ss_sale1.fr3")), Content(SampleTemplatePath()));
    // An imported file is copied under the next number.
    QTemporaryDir other;
    QVERIFY(QFile::copy(QStringLiteral(DIST_DIR "/Print/ss_sale2.fr3"), other.filePath("宾馆.fr3")));
    // The imported file takes the next number, 2, and its content replaces ss_sale2.fr3.
    QCOMPARE(SaveNewStyle("宾馆", "收据", false, other.filePath("宾馆.fr3")), QString());
    QCOMPARE(QueryValue("select PrintFile from pr_printcfg where stylename='宾馆'").toString(),
             QString("ss_sale2.fr3"));
    QCOMPARE(Content(AppFile("Print/ss_sale2.fr3")), Content(other.filePath("宾馆.fr3")));
    // No source: nothing is written.
    QFile::remove(SampleTemplatePath());
    // Without a sample or import source, the call fails and the row count stays at 2.
    QCOMPARE(SaveNewStyle("又一个", "", false, QString()), QString("模板报表文件不存在或丢失！"));
    QCOMPARE(QueryValue("select count(*) from pr_printcfg").toInt(), 2);
  }

  void importPrefillsTheFileName() {
    TestAppDir dir;
    MessageRecorder messages;
    QTemporaryDir other;
    QVERIFY(QFile::copy(QStringLiteral(DIST_DIR "/Print/ss_sale2.fr3"), other.filePath("宾馆.fr3")));
    // The stub returns the prepared copy only for a chooser whose filter includes *.fr3.
    OpenFileChooser previous = SetOpenFileChooser([&](QWidget *, const QString &, const QString &filter) {
      return filter.contains("*.fr3") ? other.filePath("宾馆.fr3") : QString();
    });
    PrintStyleListDialog w;
    WithModal([&] { Child<QPushButton>(&w, "BitBtn11")->click(); },
              [](QWidget *d) {
                // Edit1 is prefilled with the chosen file's base name, without the extension.
                QCOMPARE(Child<QLineEdit>(d, "Edit1")->text(), QString("宾馆"));
                Child<QPushButton>(d, "BitBtn2")->click();
              });
    SetOpenFileChooser(previous);
    // The imported style is numbered 3, after the two shipped files.
    QCOMPARE(QueryValue("select PrintFile from pr_printcfg where stylename='宾馆'").toString(),
             QString("ss_sale3.fr3"));
  }

  void modifyChecksDuplicatesOnlyWhenTheNameChanges() {
    TestAppDir dir;
    const QList<StyleRow> rows = LoadPrintStyles();
    QCOMPARE(SaveModifiedStyle(rows[0], "A4收据", "发票", false), QString());  // same name: no test
    QCOMPARE(QueryValue("select MydefineName from pr_printcfg where RecID=?", {rows[0].recId}).toString(),
             QString("发票"));
    StyleRow abc = rows[1];
    // rows[1] is renamed in the database, and the local copy is updated to match before the next
    // checks.
    QCOMPARE(SaveModifiedStyle(abc, "abc", "", false), QString());
    abc.stylename = "abc";
    // A change of case only is refused as a duplicate, and so is another row's name.
    QCOMPARE(SaveModifiedStyle(abc, "ABC", "", false), QString("样式名称重复！"));
    QCOMPARE(SaveModifiedStyle(abc, "A4收据", "", false), QString("样式名称重复！"));
    QCOMPARE(SaveModifiedStyle(abc, "", "", false), QString("样式名称不能为空！"));
  }

  void restoreExportDeleteAndEdit() {
    TestAppDir dir;
    MessageRecorder messages;
    PrintStyleListDialog w;
    SelectRow(w, 1);  // 二等分收据
    const QString file = AppFile("Print/ss_sale2.fr3");

    // The first restore is answered No and leaves the file unchanged. The second click restores
    // the sample.
    messages.answerNext(MsgAnswer::No);
    Child<QPushButton>(&w, "BitBtn9")->click();
    QVERIFY(Content(file) != Content(SampleTemplatePath()));
    Child<QPushButton>(&w, "BitBtn9")->click();
    QCOMPARE(messages.last(), QString("恢复成功！"));
    QCOMPARE(Content(file), Content(SampleTemplatePath()));

    QTemporaryDir out;
    SaveFileChooser previous =
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &suggested, const QString &) {
          return out.filePath(QFileInfo(suggested).fileName());
        });
    Child<QPushButton>(&w, "BitBtn4")->click();
    QCOMPARE(messages.last(), QString("导出成功！"));
    QCOMPARE(Content(out.filePath("二等分收据.fr3")), Content(file));
    // Into a folder that does not exist: the message says why.
    SetSaveFileChooser([&](QWidget *, const QString &, const QString &, const QString &) {
      return out.filePath("无此文件夹/样式.fr3");
    });
    Child<QPushButton>(&w, "BitBtn4")->click();
    SetSaveFileChooser(previous);
    QVERIFY2(
        messages.last().startsWith(QStringLiteral("导出失败！\n原因：无法写入 ") + out.filePath("无此文件夹/样式.fr3")),
        qPrintable(messages.last()));

    QStringList designed;
    // Only the design hook is replaced; the other two entries are null.
    PrintOutputs outputs = SetPrintOutputs({nullptr, nullptr, [&](const QString &path, QWidget *) {
                                              designed << path;
                                              return true;
                                            }});
    Child<QPushButton>(&w, "BitBtn1")->click();
    QCOMPARE(designed, QStringList{file});
    // Once the file is removed, edit shows a message and does not call the design hook.
    QFile::remove(file);
    Child<QPushButton>(&w, "BitBtn1")->click();
    QCOMPARE(messages.last(), QString("报表文件不存在或丢失！"));
    QCOMPARE(designed.size(), 1);
    SetPrintOutputs(outputs);

    // Deleting a style whose file is already gone still removes the row.
    messages.clear();
    // Delete asks for confirmation and removes the row even though its file is gone.
    Child<QPushButton>(&w, "BitBtn7")->click();
    QCOMPARE(messages.texts(), QStringList{"是否确定删除？"});
    QCOMPARE(GridNames(w), QStringList{"A4收据"});
    // Deleting the last row also removes its template file.
    Child<QPushButton>(&w, "BitBtn7")->click();
    QVERIFY(!QFile::exists(AppFile("Print/ss_sale1.fr3")));
    QVERIFY(GridNames(w).isEmpty());
    // An empty list: the row actions do nothing.
    messages.clear();
    // With no rows, none of these buttons shows a message.
    for (const char *b : {"BitBtn1", "BitBtn8", "BitBtn4", "BitBtn9", "BitBtn7"}) Child<QPushButton>(&w, b)->click();
    QVERIFY(messages.messages.isEmpty());
  }

  void blankReceiptDialogPrintsCopies() {
    TestAppDir dir;
    QList<report::PreparedReport> printed;
    PrintOutputs outputs = SetPrintOutputs({nullptr,
                                            [&](const report::PreparedReport &r, QString *) {
                                              printed << r;
                                              return true;
                                            },
                                            nullptr});
    CurrentSession().printPreview = false;
    BlankReceiptPrintDialog d;
    // The dialog is shown modeless, so its buttons can be clicked directly.
    d.show();
    auto *copies = Child<QLineEdit>(&d, "Edit2");
    QCOMPARE(Child<QComboBox>(&d, "BoxPrintStyle")->currentText(), QString("A4收据"));
    // Zero, negative and non-numeric copy counts reset to 1 when editing finishes.
    for (const char *bad : {"0", "-2", "ab"}) {
      copies->setText(bad);
      emit copies->editingFinished();
      QCOMPARE(copies->text(), QString("1"));
    }
    // Index 1 selects the second style, which the log shows as 二等分收据.
    Child<QComboBox>(&d, "BoxPrintStyle")->setCurrentIndex(1);
    copies->setText("3");
    // Three copies become three pages in one print job.
    Child<QPushButton>(&d, "BitBtn2")->click();
    SetPrintOutputs(outputs);
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed.first().pages.size(), 3);
    QCOMPARE(QueryValue("select opcontent from xt_log").toString(), QString("【打印】空白单据【二等分收据】"));
    QVERIFY(d.isVisible());  // stays open for further prints
  }

  // Printer and offset are kept per style; the calibration page comes out at
  // the form's size with the typed offset; prints carry them and the number.
  void styleKeepsPrinterAndOffsetAndPrintsTheCalibrationPage() {
    TestAppDir dir;
    MessageRecorder messages;
    QList<report::PreparedReport> printed;
    PrintOutputs outputs = SetPrintOutputs({nullptr,
                                            [&](const report::PreparedReport &r, QString *) {
                                              printed << r;
                                              return true;
                                            },
                                            nullptr});
    PrintStyleListDialog w;
    SelectRow(w, 1);  // 二等分收据, 241 × 140 mm
    const int recId = w.current()->recId;
    WithModal([&] { Child<QPushButton>(&w, "BitBtn8")->click(); },
              [](QWidget *d) {
                // No printer is saved yet, so the box shows the entry whose data is empty.
                QCOMPARE(Child<QComboBox>(d, "printerBox")->currentData().toString(), QString());
                // Offsets are shown with one decimal place.
                QCOMPARE(Child<QLineEdit>(d, "offsetXEdit")->text(), QString("0.0"));
                Child<QLineEdit>(d, "offsetXEdit")->setText("1.5");
                // A non-numeric Y offset blocks both the calibration print and saving.
                Child<QLineEdit>(d, "offsetYEdit")->setText("六");
                Child<QPushButton>(d, "calibrationButton")->click();  // refused: not a number
                Child<QPushButton>(d, "BitBtn2")->click();            // refused as well
                QVERIFY(d->isVisible());
                Child<QLineEdit>(d, "offsetYEdit")->setText("-0.8");
                Child<QPushButton>(d, "calibrationButton")->click();
                Child<QPushButton>(d, "BitBtn2")->click();
                QVERIFY(!d->isVisible());
              });
    // The offset range is −50 to 50 mm, and each refusal adds the same message.
    QCOMPARE(messages.texts(),
             QStringList({"偏移量应为 -50 至 50 之间的毫米数！", "偏移量应为 -50 至 50 之间的毫米数！"}));
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].pages.size(), 1);
    // The calibration page is one page at the form's 241 × 140 mm.
    QCOMPARE(printed[0].pages[0].width, 241.0);
    QCOMPARE(printed[0].pages[0].height, 140.0);
    // The offset is held as (x, y) in millimetres.
    QCOMPARE(printed[0].paper.offset, QPointF(1.5, -0.8));
    QCOMPARE(printed[0].paper.documentName, QString("打印校准页"));
    // The offset is saved for the style's record, and the printer stays empty.
    const StylePaper paper = ReadStylePaper(recId);
    QCOMPARE(paper.offset, QPointF(1.5, -0.8));
    QVERIFY(paper.printer.isEmpty());

    // A print of the style carries the offset and the receipt number.
    CurrentSession().printPreview = false;
    // A blank print with code SJ-0042 under this style id carries the saved offset and names the
    // document by the code.
    PrintBill(false, -1, "SJ-0042", recId, 1);
    SetPrintOutputs(outputs);
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed[1].paper.offset, QPointF(1.5, -0.8));
    QCOMPARE(printed[1].paper.documentName, QString("SJ-0042"));
  }
};

HOTEL_TEST_MAIN(TestPrintConfig)
#include "tst_printconfig.moc"
