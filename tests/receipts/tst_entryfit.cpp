// Receipt entry shows what it holds: check-in and check-out cells and their
// drop-down editor fit "yyyy-mm-dd hh:mm" whole, and the worked-out fields
// (大写金额, 单据编号 when it may not be edited, 开单人, 应收金额) look read-only
// and are passed by Tab.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "core/systemsettings.h"
#include "receipts/receipt.h"
#include "receipts/ui/detailentryframe.h"
#include "receipts/ui/receiptentrywindow.h"
#include "support/testenv.h"
#include "widgets/busyhint.h"

namespace {
QLineEdit *field(QWidget *frame, const char *name) { return frame->findChild<QLineEdit *>(QString::fromLatin1(name)); }

// The colour a line edit is filled with, just inside its right edge.
QColor fillOf(QLineEdit *edit) {
  const QImage image = edit->grab().toImage();
  return image.pixelColor(image.width() - 4, image.height() / 2);
}
}  // namespace

class TestEntryFit : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    SetBusyHintHandler([](bool, const QString &) {});
  }

  void dateTimeCellsShowTheWholeText() {
    TestAppDir dir;
    MessageRecorder messages;
    CurrentSettings().rowcnt = 3;
    ReceiptEntryWindow w;
    w.resize(1024, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    DetailEntryFrame *f = w.DetailFrame();
    auto *grid = f->findChild<QTableWidget *>();
    const QString text = QStringLiteral("2026-12-12 14:00");
    for (const QString &id : {EntryColumn::InDate, EntryColumn::OutDate}) {
      f->SetCell(0, id, text);
      int column = -1;
      for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c)->text() == id) column = c;
      QVERIFY2(column >= 0, qPrintable(id));
      QVERIFY(grid->columnWidth(column) > grid->fontMetrics().horizontalAdvance(text) + 4);

      f->SelectCell(0, id);
      auto *box = f->findChild<QComboBox *>(id == EntryColumn::InDate ? QStringLiteral("BoxInDate")
                                                                      : QStringLiteral("BoxOutDate"));
      QTRY_VERIFY(box->isVisible());
      QCOMPARE(box->currentText(), text);
      // The editor's text area holds the text from its first digit on.
      QLineEdit *edit = box->lineEdit();
      edit->setCursorPosition(text.size());
      const QRect area = edit->contentsRect().marginsRemoved(edit->textMargins());
      QVERIFY2(area.width() >= edit->fontMetrics().horizontalAdvance(text) + 2,
               qPrintable(QStringLiteral("%1 px for %2 px of text")
                              .arg(area.width())
                              .arg(edit->fontMetrics().horizontalAdvance(text))));
    }
  }

  void readOnlyFieldsLookReadOnlyAndTabPassesThem() {
    TestAppDir dir;
    MessageRecorder messages;
    CurrentSettings().rowcnt = 2;
    CurrentSettings().editbillcode = false;
    ReceiptEntryWindow w;
    w.resize(1024, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget *f = w.DetailFrame();
    QLineEdit *capitals = field(f, "Edit5");
    QLineEdit *billCode = field(f, "Edit1");
    QLineEdit *received = field(f, "Edit14");
    QVERIFY(capitals && billCode && received);
    QVERIFY(capitals->isReadOnly() && billCode->isReadOnly());
    QVERIFY(fillOf(capitals) != fillOf(received));
    QCOMPARE(fillOf(capitals), fillOf(billCode));

    // Round the whole Tab chain: the worked-out fields are never visited.
    QSet<QString> visited;
    received->setFocus();
    for (int i = 0; i < 80; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QWidget *now = QApplication::focusWidget()) visited << now->objectName();
    }
    QVERIFY(visited.contains(QStringLiteral("Edit14")));  // the chain came round
    for (const char *name : {"Edit5", "Edit1", "EditOP", "Edit3"})
      QVERIFY2(!visited.contains(QString::fromLatin1(name)), name);

    // A click still focuses them, so that their text can be copied.
    QTest::mouseClick(capitals, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), capitals);
  }
};

HOTEL_TEST_MAIN(TestEntryFit)
#include "tst_entryfit.moc"
