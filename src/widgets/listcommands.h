#pragma once
// The commands every list offers in its pop-up menu, made once: 刷新 with
// F5 anywhere in the window, the tick commands 全选, 全清 and 反选, and
// 导出Excel of the list as shown. List windows get them through ListWindow;
// list dialogs call these directly.
#include <QStringList>
#include <functional>

class CheckableListModel;
class QAbstractItemView;
class QAction;
class QObject;
class QWidget;

// A command `caption` named `objectName` (none when empty), owned by `parent`.
QAction *NewListCommand(QObject *parent, const QString &objectName, const QString &caption, std::function<void()> run);
// 刷新: F5 runs it while the focus is anywhere in `window`.
QAction *NewRefreshCommand(QObject *parent, QWidget *window, const QString &objectName, std::function<void()> run);
// 全选, 全清, 反选 on the model's ticks, named by `objectNames` in that order.
QList<QAction *> NewTickCommands(QObject *parent, CheckableListModel *model, const QStringList &objectNames);
// The same for a list that keeps its ticks itself.
QList<QAction *> NewTickCommands(QObject *parent, std::function<void()> tickAll, std::function<void()> clearTicks,
                                 std::function<void()> invertTicks, const QStringList &objectNames);
// 导出Excel of `list` as shown.
QAction *NewExportCommand(QObject *parent, const QString &objectName, QAbstractItemView *list);
