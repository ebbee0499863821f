// Every command of the menu reaches something: a registered screen, a
// registered action or a command the main window carries out itself.
#include "app/ui/registerscreens.h"
#include "core/commandtable.h"
#include "shell/ui/mainwindow.h"
#include "support/testenv.h"
#include "widgets/commandregistry.h"

class TestCommandCoverage : public QObject {
  Q_OBJECT
 private slots:
  void everyMenuCommandHasItsScreen() {
    TestAppDir dir;
    RegisterAllScreens();
    MainWindow window;
    const QStringList builtins = window.BuiltinCommands();
    QStringList missing;
    for (const CommandDef &c : CommandTable()) {
      bool reached = false;
      switch (c.kind) {
        case CommandKind::Child:
          reached = static_cast<bool>(FindChild(c.caption));
          break;
        case CommandKind::Action:
          reached = static_cast<bool>(FindAction(c.caption));
          break;
        case CommandKind::Builtin:
          reached = builtins.contains(c.caption);
          break;
      }
      if (!reached) missing << c.caption;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
  }
};

HOTEL_TEST_MAIN(TestCommandCoverage)
#include "tst_commandcoverage.moc"
