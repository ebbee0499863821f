/*
 * Builds the base of the list windows: closing on Esc, a status bar of named label panels, and a
 * pop-up menu on a list view filled through the shared command builders. The panels made by
 * NewStatusBar are kept in panels_, which ShowCounts and PanelText read, so NewStatusBar must run
 * before those two. A second call appends more panels after the first set.
 */
#include "widgets/listwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>

#include "widgets/listcommands.h"

ListWindow::ListWindow(QWidget *parent) : QWidget(parent) {
  // Esc closes the window even where a child would take the key.
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // The shortcut fires while the focus is in this window or any of its children, and not in other
  // windows.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void ListWindow::keyPressEvent(QKeyEvent *event) {
  // Also when the window itself gets the key without holding the focus.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

QStatusBar *ListWindow::NewStatusBar(const QStringList &panelNames, int width, bool fixedWidth, int lastWidth) {
  auto *bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  for (int i = 0; i < panelNames.size(); ++i) {
    auto *panel = new QLabel(this);
    panel->setObjectName(panelNames[i]);
    // Only the last panel can take its own width, and only when lastWidth is not negative. For
    // example, three names with width 100 and lastWidth 200 give 100, 100, 200, while lastWidth -1
    // gives three panels of 100.
    const int w = i == panelNames.size() - 1 && lastWidth >= 0 ? lastWidth : width;
    if (fixedWidth)
      panel->setFixedWidth(w);
    else
      panel->setMinimumWidth(w);
    bar->addWidget(panel);
    // Panels are kept in creation order, which is the index that ShowCounts and PanelText use.
    panels_.append(panel);
  }
  return bar;
}

void ListWindow::ShowCounts(int total, int current, int ticked) {
  const QString texts[] = {QStringLiteral("总记录：") + QString::number(total),
                           QStringLiteral("当前行：") + QString::number(current),
                           QStringLiteral("已勾选：") + QString::number(ticked)};
  // The first three panels get the total, the current row and the ticked count. Further panels are
  // left as they are, and with fewer panels fewer texts are set.
  for (int i = 0; i < panels_.size() && i < 3; ++i) panels_[i]->setText(texts[i]);
}

QString ListWindow::PanelText(int panel) const {
  // An index outside the panels gives an empty text.
  return panel >= 0 && panel < panels_.size() ? panels_[panel]->text() : QString();
}

QMenu *ListWindow::NewListMenu(const QString &objectName, QAbstractItemView *list) {
  auto *menu = new QMenu(this);
  menu->setObjectName(objectName);
  // With the custom policy the list emits customContextMenuRequested with a viewport position,
  // which is mapped to screen coordinates for popup.
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, menu,
          [menu, list](const QPoint &pos) { menu->popup(list->viewport()->mapToGlobal(pos)); });
  return menu;
}

QAction *ListWindow::AddCommand(QMenu *menu, const QString &objectName, const QString &caption,
                                std::function<void()> run) {
  // Each Add command is owned by the menu and is added to it, so entries appear in the order of
  // the calls.
  QAction *a = NewListCommand(menu, objectName, caption, std::move(run));
  menu->addAction(a);
  return a;
}

QAction *ListWindow::AddRefreshCommand(QMenu *menu, const QString &objectName, std::function<void()> run) {
  QAction *a = NewRefreshCommand(menu, this, objectName, std::move(run));
  menu->addAction(a);
  return a;
}

QList<QAction *> ListWindow::AddTickCommands(QMenu *menu, CheckableListModel *model, const QStringList &objectNames) {
  const QList<QAction *> actions = NewTickCommands(menu, model, objectNames);
  menu->addActions(actions);
  return actions;
}

QList<QAction *> ListWindow::AddTickCommands(QMenu *menu, std::function<void()> tickAll,
                                             std::function<void()> clearTicks, std::function<void()> invertTicks,
                                             const QStringList &objectNames) {
  const QList<QAction *> actions =
      NewTickCommands(menu, std::move(tickAll), std::move(clearTicks), std::move(invertTicks), objectNames);
  menu->addActions(actions);
  return actions;
}

QAction *ListWindow::AddExportCommand(QMenu *menu, const QString &objectName, QAbstractItemView *list) {
  QAction *a = NewExportCommand(menu, objectName, list);
  menu->addAction(a);
  return a;
}
