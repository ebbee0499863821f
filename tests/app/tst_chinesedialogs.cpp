// Qt's standard dialogs speak Chinese once the program has installed Qt's own
// zh_CN translations: the file, colour, print and page-setup dialogs and the
// standard buttons.
#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include "app/qttranslations.h"
#include "support/testenv.h"

namespace {
// Text counts as Chinese if it holds at least one Han character. The pattern is static, so it is
// built once.
bool hasHan(const QString &text) {
  static const QRegularExpression han(QStringLiteral("\\p{Han}"));
  return text.contains(han);
}

// Every standard button of every button box, and the window title.
QStringList englishTexts(QDialog &dialog) {
  QStringList english;
  if (!hasHan(dialog.windowTitle())) english << QStringLiteral("title: ") + dialog.windowTitle();
  const auto boxes = dialog.findChildren<QDialogButtonBox *>();
  for (QDialogButtonBox *box : boxes)
    for (QAbstractButton *b : box->buttons())
      if (!b->text().isEmpty() && !hasHan(b->text())) english << b->text();
  return english;
}
}  // namespace

class TestChineseDialogs : public QObject {
  Q_OBJECT
 private slots:
  // Every test depends on the installed translations, so the whole run fails with a message if
  // they cannot be installed.
  void initTestCase() { QVERIFY2(InstallQtChineseTranslations(*qApp), "qt6-translations-l10n is not installed"); }

  void standardButtonsAreChinese() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Close);
    for (QAbstractButton *b : box.buttons()) QVERIFY2(hasHan(b->text()), qPrintable(b->text()));
  }

  void fileDialog() {
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    // Qt's own dialog is forced so that its widgets and translated texts can be inspected instead
    // of a platform dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    const QStringList english = englishTexts(dialog);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
    // Switching to open mode relabels the title and the first button, so both are checked again.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QVERIFY(hasHan(dialog.windowTitle()));
    QVERIFY(hasHan(dialog.findChild<QDialogButtonBox *>()->buttons().first()->text()));
  }

  void colourDialog() {
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.show();
    const QStringList english = englishTexts(dialog);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
  }

  void printAndPageSetupDialogs() {
    QPrinter printer;
    // The print and page-setup dialogs share one printer and are checked together.
    QPrintDialog print(&printer);
    QPageSetupDialog pageSetup(&printer);
    print.show();
    pageSetup.show();
    QStringList english = englishTexts(print);
    english << englishTexts(pageSetup);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
  }
};

HOTEL_TEST_MAIN(TestChineseDialogs)
#include "tst_chinesedialogs.moc"
