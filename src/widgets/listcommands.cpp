/*
 * Builds the list commands as QActions owned by a given parent, each running a stored function
 * when triggered. The refresh command also carries F5, limited to one window. The tick commands
 * come back as a list of three in a fixed order. The export command passes the view and its header
 * to ExportViewToExcel.
 */
#include "widgets/listcommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include "data/checkablelistmodel.h"
#include "widgets/viewexport.h"

QAction *NewListCommand(QObject *parent, const QString &objectName, const QString &caption, std::function<void()> run) {
  auto *a = new QAction(caption, parent);
  if (!objectName.isEmpty()) a->setObjectName(objectName);
  // The parent is also the connection's context object, so the connection ends when the parent is
  // destroyed. The function is moved into the lambda.
  QObject::connect(a, &QAction::triggered, parent, [run = std::move(run)] { run(); });
  return a;
}

QAction *NewRefreshCommand(QObject *parent, QWidget *window, const QString &objectName, std::function<void()> run) {
  QAction *a = NewListCommand(parent, objectName, QStringLiteral("刷新"), std::move(run));
  a->setShortcut(QKeySequence(Qt::Key_F5));
  // Several list windows share the main window: F5 goes to the one with
  // the focus.
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The action is added to the window so that its shortcut works there, whether or not a menu also
  // shows it.
  window->addAction(a);
  return a;
}

QList<QAction *> NewTickCommands(QObject *parent, CheckableListModel *model, const QStringList &objectNames) {
  return NewTickCommands(
      parent, [model] { model->TickAll(); }, [model] { model->ClearTicks(); }, [model] { model->InvertTicks(); },
      objectNames);
}

QList<QAction *> NewTickCommands(QObject *parent, std::function<void()> tickAll, std::function<void()> clearTicks,
                                 std::function<void()> invertTicks, const QStringList &objectNames) {
  // value() gives an empty name for missing entries, so a shorter list leaves the later commands
  // unnamed. For example, {"a"} names only 全选.
  return {NewListCommand(parent, objectNames.value(0), QStringLiteral("全选"), std::move(tickAll)),
          NewListCommand(parent, objectNames.value(1), QStringLiteral("全清"), std::move(clearTicks)),
          NewListCommand(parent, objectNames.value(2), QStringLiteral("反选"), std::move(invertTicks))};
}

QAction *NewExportCommand(QObject *parent, const QString &objectName, QAbstractItemView *list) {
  return NewListCommand(parent, objectName, QStringLiteral("导出Excel"), [list] {
    // Table and tree views are exported with their own headers; any other view makes the command
    // do nothing.
    if (auto *table = qobject_cast<QTableView *>(list)) return ExportViewToExcel(table, table->horizontalHeader());
    if (auto *tree = qobject_cast<QTreeView *>(list)) return ExportViewToExcel(tree, tree->header());
  });
}
