#pragma once
// The base of the list windows (system log, receipt query, SMS query, room,
// customer and staff lists): Esc closes the window, a status bar with the panels
// 总记录, 当前行 and 已勾选, and the pop-up menu of the list, opened by a
// right click in it, with the shared commands of widgets/listcommands.h.
#include <QStringList>
#include <QWidget>
#include <functional>

class CheckableListModel;
class QAbstractItemView;
class QAction;
class QLabel;
class QMenu;
class QStatusBar;

class ListWindow : public QWidget {
  Q_OBJECT
 public:
  // Text of a status panel (0 first), empty for one not there.
  QString PanelText(int panel) const;

 protected:
  explicit ListWindow(QWidget *parent = nullptr);

  // The status bar "StatusBar1" with one panel per name, each `width`
  // wide (at least `width` when not fixed); the last one may differ.
  QStatusBar *NewStatusBar(const QStringList &panelNames, int width, bool fixedWidth, int lastWidth = -1);
  // 总记录：total, 当前行：current and, in a third panel, 已勾选：ticked.
  void ShowCounts(int total, int current, int ticked = 0);

  // The pop-up menu of `list`.
  QMenu *NewListMenu(const QString &objectName, QAbstractItemView *list);
  QAction *AddCommand(QMenu *menu, const QString &objectName, const QString &caption, std::function<void()> run);
  // 刷新 (F5 in the whole window).
  QAction *AddRefreshCommand(QMenu *menu, const QString &objectName, std::function<void()> run);
  // 全选, 全清, 反选.
  QList<QAction *> AddTickCommands(QMenu *menu, CheckableListModel *model, const QStringList &objectNames);
  // The same for a list that keeps its ticks itself (a tree widget's check
  // boxes).
  QList<QAction *> AddTickCommands(QMenu *menu, std::function<void()> tickAll, std::function<void()> clearTicks,
                                   std::function<void()> invertTicks, const QStringList &objectNames = {});
  QAction *AddExportCommand(QMenu *menu, const QString &objectName, QAbstractItemView *list);

  void keyPressEvent(QKeyEvent *event) override;

 private:
  QList<QLabel *> panels_;
};
