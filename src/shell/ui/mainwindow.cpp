/*
 * The program's main window: builds the menu and tool bar from command tables, hosts child screens
 * in an MDI area mirrored by a strip of tabs, and keeps an eight-panel status bar. Every command
 * goes by caption through RunCommand, which checks the admin rule and then opens a child, runs an
 * action or runs a built-in command. Tabs and sub windows are matched by caption; syncing_ marks
 * tab changes made from code so that onTabChanged does not bring a window forward a second time.
 * The first show runs startUp, a ten-second timer checks for the idle lock, and closing asks,
 * closes every child, stops the SMS worker and makes a backup.
 */
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "admin/companyinfo.h"
#include "core/commandtable.h"
#include "core/failurereason.h"
#include "core/helpaddresses.h"
#include "core/session.h"
#include "data/autobackup.h"
#include "data/messages.h"
#include "data/settingsstore.h"
#include "shell/idlemonitor.h"
#include "shell/lunar.h"
#include "shell/statuspanels.h"
#include "shell/ui/lockcurtain.h"
#include "shell/ui/readmewindow.h"
#include "sms/smssettings.h"
#include "sms/smsworker.h"
#include "widgets/backupprogress.h"
#include "widgets/busyhint.h"
#include "widgets/commandregistry.h"
#include "widgets/toolicons.h"

// Null when no service is registered or when it is not a MainWindow.
MainWindow *CurrentMainWindow() { return dynamic_cast<MainWindow *>(CurrentMainWindowService()); }

namespace {
const QString kEntry = QStringLiteral("单据录入");
const QString kLock = QStringLiteral("离开锁定");
const QString kChangeOperator = QStringLiteral("更换操作员");

// Status panel shares of the bar; the last keeps 50 px. A text that needs
// more takes it from panels with room to spare (statuspanels.h).
// Panel 0 is wide enough for the number of the receipt last stored.
const double kPanelShare[] = {0.15, 0.1, 0.2, 0.1, 0.25, 0.1, 0.1};
// The seven shares in kPanelShare add up to 1.0 and cover panels 0 to 6; panel 7 is this fixed
// one.
constexpr int kLastPanelWidth = 50;

QString notAvailableText(const QString &caption) {
  return QStringLiteral("“%1”功能尚未提供，将在后续版本中开放。").arg(caption);
}

// Stands in for receipt entry until that screen is installed, so that the
// first tab is always "单据录入".
QWidget *entryPlaceholder() {
  // Made only when no factory is registered for the entry caption or the factory gives no widget.
  auto *w = new QWidget;
  w->setObjectName(QStringLiteral("EntryPlaceholder"));
  auto *label = new QLabel(QStringLiteral("单据录入功能即将提供：收据的录入、编号、保存与打印将在后续版本中开放。"), w);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  auto *layout = new QVBoxLayout(w);
  layout->addWidget(label);
  return w;
}
}  // namespace

// ---------------------------------------------------------------------------

ChildTabBar::ChildTabBar(QWidget *parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("PageControlEx"));
  setToolTip(QStringLiteral("双击关闭"));
  // A move triggers tabMoved, which puts the close button back over the current tab.
  setMovable(true);  // drag a tab to reorder
  setExpanding(false);
  setElideMode(Qt::ElideNone);
  setDrawBase(true);
  // The fixed height leaves room for the 20 px tabs set in the style sheet below.
  setFixedHeight(23);
  setStyleSheet(
      QStringLiteral("QTabBar::tab { height: 20px; padding: 0 6px; margin-right: 1px; border: 1px solid palette(mid);"
                     " border-bottom: none; background: palette(button); color: palette(window-text); }"
                     "QTabBar::tab:selected { background: palette(highlight); color: blue; font-weight: bold; }"));
}

void ChildTabBar::mouseDoubleClickEvent(QMouseEvent *event) {
  QTabBar::mouseDoubleClickEvent(event);
  // The signal is emitted after the base class has handled the click; it is connected to
  // CloseActiveChild.
  emit doubleClicked();
}

// ---------------------------------------------------------------------------

QString MainWindow::TabPad() { return QStringLiteral("      "); }

QString MainWindow::TabCaption(const QString &childCaption) {
  // Every tab except the entry tab is padded with TabPad, widening it for the close button that
  // placeCloseButton puts over its right end.
  return childCaption == kEntry ? childCaption : childCaption + TabPad();
}

QString MainWindow::ChildCaption(const QString &tabCaption) {
  // Strips as many trailing characters as TabPad has, so "X" plus six spaces gives "X"; a caption
  // shorter than the pad gives an empty string.
  return tabCaption == kEntry ? tabCaption : tabCaption.left(qMax(0, tabCaption.size() - TabPad().size()));
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
  // Registered as the main window service at once; the destructor removes the registration only if
  // it still points here.
  SetMainWindowService(this);
  setObjectName(QStringLiteral("Form_Main"));
  setWindowTitle(QString::fromUtf8(kAppTitle));
  setMinimumSize(835, 500);
  setWindowIcon(ToolIcon(kEntry));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  // openUrl is a replaceable member; openOrSay goes through it and reports failure.
  openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

  buildMenu();
  buildToolBar();

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_ = new ChildTabBar(central);
  mdi_ = new QMdiArea(central);
  mdi_->setObjectName(QStringLiteral("MDIClient"));
  layout->addWidget(tabs_);
  // The MDI area takes all height below the tab strip.
  layout->addWidget(mdi_, 1);
  // Takes the place of the tabs and child windows while the screen is locked.
  lockCover_ = new QWidget(central);
  // Sits in the same layout with the same stretch as the MDI area; LockCurtain shows it in place
  // of the tabs and the area.
  lockCover_->setObjectName(QStringLiteral("LockCover"));
  lockCover_->setAutoFillBackground(true);
  lockCover_->hide();
  layout->addWidget(lockCover_, 1);
  setCentralWidget(central);

  // As a child of the tab strip, the button is placed in the strip's coordinates that tabRect
  // returns.
  closeChildButton_ = new QToolButton(tabs_);
  closeChildButton_->setObjectName(QStringLiteral("SpdClose"));
  closeChildButton_->setText(QStringLiteral("X"));
  closeChildButton_->setToolTip(QStringLiteral("关闭当前窗体"));
  closeChildButton_->setAutoRaise(true);
  closeChildButton_->setFixedSize(16, 16);
  closeChildButton_->setStyleSheet(
      QStringLiteral("QToolButton { color: grey; font-weight: bold; border: none; }"
                     "QToolButton:hover { color: red; }"));
  closeChildButton_->hide();
  connect(closeChildButton_, &QToolButton::clicked, this, &MainWindow::CloseActiveChild);

  // Tab changes, moves and double clicks all lead back to the MDI area or to the close button.
  connect(tabs_, &QTabBar::currentChanged, this, &MainWindow::onTabChanged);
  connect(tabs_, &QTabBar::tabMoved, this, [this] { placeCloseButton(); });
  connect(tabs_, &ChildTabBar::doubleClicked, this, &MainWindow::CloseActiveChild);
  // Resizes and layout requests of the strip move the close button (see eventFilter).
  tabs_->installEventFilter(this);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
    // Activating a sub window selects its tab; w is null when no sub window is active.
    if (w) SyncChildTab(true, w->windowTitle());
  });

  buildStatusBar();
  // SetStatusText hands the text to the GUI thread, so the hub may emit from any thread.
  connect(&SmsStatusHub::instance(), &SmsStatusHub::panelText, this,
          [this](int panel, const QString &text) { SetStatusText(panel, text); });

  idleLockTimer_ = new QTimer(this);
  idleLockTimer_->setObjectName(QStringLiteral("LockTM"));
  // Every 10 seconds CheckIdleLock compares the idle time with the session's limit.
  idleLockTimer_->setInterval(10000);
  connect(idleLockTimer_, &QTimer::timeout, this, &MainWindow::CheckIdleLock);
  IdleMonitor::instance();

  upgrade_ = new UpgradeChecker(this);
  connect(upgrade_, &UpgradeChecker::finished, this, &MainWindow::onUpgradeFinished);
}

MainWindow::~MainWindow() {
  // The SMS worker stops first, so it no longer posts status texts to this window.
  StopSmsWorker();
  // The children go after the tab strip: they must not reach back to it.
  for (QMdiSubWindow *child : mdi_->findChildren<QMdiSubWindow *>()) child->disconnect(this);
  if (CurrentMainWindowService() == this) SetMainWindowService(nullptr);
}

void MainWindow::buildMenu() {
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu *menu = nullptr;
  QString current;
  // Consecutive entries with the same menu name share one menu; a name that comes back after
  // another menu opens a second menu of that name.
  for (const CommandDef &c : CommandTable()) {
    if (c.menu != current) {
      current = c.menu;
      menu = bar->addMenu(c.menu);
      menu->setToolTipsVisible(true);
    }
    if (c.separatorBefore) menu->addSeparator();
    QAction *a = menu->addAction(c.caption);
    a->setObjectName(c.caption);
    // Shown as a tool tip: a status tip would push the panels off the status bar.
    if (!c.hint.isEmpty()) a->setToolTip(c.hint);
    if (!c.shortcut.isEmpty()) a->setShortcut(QKeySequence(c.shortcut));
    const QString caption = c.caption;
    // The caption is copied into the handler, so it stays valid after the loop.
    connect(a, &QAction::triggered, this, [this, caption] { RunCommand(caption); });
    if (c.separatorAfter) menu->addSeparator();
  }
}

void MainWindow::buildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_->setIconSize(QSize(22, 22));
  toolBar_->setMinimumHeight(39);
  for (const ToolButtonDef &t : ToolBarTable()) {
    if (t.separatorBefore) toolBar_->addSeparator();
    QAction *a = toolBar_->addAction(ToolIcon(t.command), t.text);
    a->setObjectName(QStringLiteral("Tool_") + t.command);
    // Without a hint, the command's name serves as the tool tip.
    a->setToolTip(t.hint.isEmpty() ? t.command : t.hint);
    const QString command = t.command;
    connect(a, &QAction::triggered, this, [this, command] { RunCommand(command); });
    // Names and sizes the button only when the tool bar made a QToolButton for the action.
    if (auto *button = qobject_cast<QToolButton *>(toolBar_->widgetForAction(a))) {
      button->setObjectName(QStringLiteral("ToolButton_") + t.command);
      button->setMinimumSize(79, 37);
    }
  }
}

void MainWindow::buildStatusBar() {
  QStatusBar *bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  // Starting widths only; layoutStatusPanels replaces them on the first resize or text change.
  const int designWidths[] = {145, 50, 50, 130, 50, 50, 50, 50};
  for (int i = 0; i < 8; ++i) {
    auto *panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    panel->setFixedWidth(designWidths[i]);
    bar->addWidget(panel);
    panels_.append(panel);
  }
  panels_[0]->setText(QStringLiteral("就绪"));
}

void MainWindow::layoutStatusPanels() {
  // Does nothing until buildStatusBar has made all eight panels.
  if (panels_.size() < 8) return;
  QVector<double> shares;
  QVector<int> needed;
  for (int i = 0; i < 7; ++i) {
    shares << kPanelShare[i];
    const QLabel *p = panels_[i];
    // A text needs its advance plus both frame widths plus 8 px; an empty panel needs nothing and
    // can lend its whole share.
    needed << (p->text().isEmpty() ? 0 : p->fontMetrics().horizontalAdvance(p->text()) + 2 * p->frameWidth() + 8);
  }
  // The bar spans the window; its margins and the gaps between panels take the rest.
  const int available = width() - 8 * 4 - 8;
  // The eight panel gaps of 4 px plus 8 px of margin are taken off the window's width.
  const QVector<int> widths = StatusPanelWidths(shares, needed, kLastPanelWidth, available);
  // StatusPanelWidths returns seven shared widths plus the fixed last one, eight in all.
  for (int i = 0; i < 8; ++i) panels_[i]->setFixedWidth(widths[i]);
}

void MainWindow::SetStatusText(int panel, const QString &text) {
  // An unknown panel number is ignored.
  if (panel < 0 || panel >= panels_.size()) return;
  QLabel *label = panels_[panel];
  // The SMS worker writes its state from its own thread.
  QMetaObject::invokeMethod(
      label,
      [this, label, text] {
        // Each text change lays the panels out again, so a longer text can take room from its
        // neighbours.
        label->setText(text);
        layoutStatusPanels();
      },
      Qt::AutoConnection);
}

QString MainWindow::StatusText(int panel) const {
  return panel >= 0 && panel < panels_.size() ? panels_[panel]->text() : QString();
}

// --- First show -----------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // startUp runs only on the first show.
  if (shown_) return;
  shown_ = true;
  startUp();
}

void MainWindow::startUp() {
  LoadCompanyInfo();
  if (ReadConfigInt(QStringLiteral("Autoupdate"), 0) != 0) StartUpgradeCheck(false);
  ApplySystemSettings();
  // Opening the entry screen here makes it the first tab.
  RunCommand(kEntry);
  const QDate today = QDate::currentDate();
  SetStatusText(4, QStringLiteral("今天是：") + today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                       WeekdayText(today) + QLatin1Char(' ') + LunarDateText(today));
  showOperatorPanels();
  IdleMonitor::instance().touch();
  // The idle time is reset before the lock timer starts, so time spent before the first show does
  // not count.
  idleLockTimer_->start();
  StartSmsWorker();
  CurrentSession().mainShown = true;
}

void MainWindow::showOperatorPanels() {
  SetStatusText(5, QStringLiteral("姓名：") + CurrentSession().operatorName);
  SetStatusText(6, QStringLiteral("类型：") + CurrentSession().operatorType);
}

void MainWindow::LoadCompanyInfo() {
  // An empty or unreadable table keeps the company known so far.
  CompanyInfo company;
  // The qualified call reaches the free function of the same name, not this member.
  if (::LoadCompanyInfo(&company)) CurrentSession().company = company;
  SetStatusText(0, QStringLiteral("就绪"));
}

void MainWindow::ApplySystemSettings() {
  LoadSystemSettings();
  LoadSmsSettings();
  setWindowTitle(MainCaption());
  // Panel 1 shows whether SMS is on in the settings just loaded.
  SetStatusText(1, CurrentSettings().smstate ? QStringLiteral("短信功能已开启") : QStringLiteral("短信功能未开启"));
  // Panels 2 and 3 get their labels only while empty, so a text the SMS worker already posted is
  // kept.
  if (StatusText(2).isEmpty()) SetStatusText(2, QStringLiteral("网关状态："));
  if (StatusText(3).isEmpty()) SetStatusText(3, QStringLiteral("剩余条数："));
}

// --- Commands -----------------------------------------------------------------

void MainWindow::RunCommand(const QString &caption) {
  // An unknown caption and a refused admin rule both end with a hint before the command kind is
  // looked at.
  const CommandDef *c = FindCommand(caption);
  if (!c) {
    ShowHint(notAvailableText(caption));
    return;
  }
  if (c->admin != AdminRule::None && !IsAdministrator()) {
    ShowHint(AdminRefusalText(c->admin));
    return;
  }
  switch (c->kind) {
    case CommandKind::Child:
      OpenChild(caption);
      break;
    case CommandKind::Action:
      RunAction(caption);
      break;
    case CommandKind::Builtin:
      RunBuiltin(caption);
      break;
  }
}

void MainWindow::OpenChild(const QString &caption) {
  // Each caption has at most one child window; a second request brings the existing one forward.
  if (ShowExistingChild(caption)) return;
  QWidget *widget = nullptr;
  if (ChildFactory factory = FindChild(caption)) widget = factory();
  if (!widget && caption == kEntry) widget = entryPlaceholder();
  if (!widget) {
    ShowHint(notAvailableText(caption));
    return;
  }
  widget->setWindowTitle(caption);
  // eventFilter later removes the MDI window when this widget closes itself.
  widget->installEventFilter(this);  // a child that closes itself closes its window
  QMdiSubWindow *child = mdi_->addSubWindow(widget);
  child->setObjectName(QStringLiteral("Child_") + caption);
  // The sub window is deleted on close, and its destroyed signal removes its tab.
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowTitle(caption);
  QPixmap noIcon(16, 16);  // keeps a stray program logo out of the menu bar
  noIcon.fill(Qt::transparent);
  child->setWindowIcon(QIcon(noIcon));
  connect(child, &QObject::destroyed, this, [this, caption] { SyncChildTab(false, caption); });
  // The entry screen opens maximised; other screens fill the viewport without being maximised.
  if (caption == kEntry) {
    child->showMaximized();
  } else {
    child->resize(mdi_->viewport()->size());
    child->show();
  }
  mdi_->setActiveSubWindow(child);
  // The activation signal found no tab for a new child, so the tab is added and selected here.
  AddChildTab(child);
}

QMdiSubWindow *MainWindow::FindChildWindow(const QString &caption) const {
  for (QMdiSubWindow *w : mdi_->subWindowList())
    if (w->windowTitle() == caption) return w;
  return nullptr;
}

// A minimised child comes back maximised; another is shown with the MDI
// area's redrawing held back so it doesn't flicker.
void MainWindow::BringForward(QMdiSubWindow *child) {
  if (child->isMinimized()) {
    child->showMaximized();
  } else {
    // Repaints of the area stay off while the child is shown, then are switched on again.
    mdi_->viewport()->setUpdatesEnabled(false);
    child->show();
    mdi_->viewport()->setUpdatesEnabled(true);
  }
  mdi_->setActiveSubWindow(child);
}

bool MainWindow::ShowExistingChild(const QString &caption) {
  QMdiSubWindow *child = FindChildWindow(caption);
  if (!child) return false;
  SyncChildTab(true, caption);
  BringForward(child);
  return true;
}

void MainWindow::AddChildTab(QMdiSubWindow *child) {
  // syncing_ keeps onTabChanged from bringing the child forward again while its tab is selected.
  const int index = tabs_->addTab(TabCaption(child->windowTitle()));
  syncing_ = true;
  tabs_->setCurrentIndex(index);
  syncing_ = false;
  placeCloseButton();
}

void MainWindow::SyncChildTab(bool activate, const QString &caption) {
  const QString text = TabCaption(caption);
  // Tabs are matched by padded caption, and only the first match is selected or removed.
  for (int i = 0; i < tabs_->count(); ++i) {
    if (tabs_->tabText(i) != text) continue;
    syncing_ = true;
    if (activate)
      tabs_->setCurrentIndex(i);
    else
      tabs_->removeTab(i);
    syncing_ = false;
    break;
  }
  placeCloseButton();
}

void MainWindow::onTabChanged(int index) {
  placeCloseButton();
  // The close button is placed on every change, including those made from code.
  if (syncing_ || index < 0) return;
  QMdiSubWindow *child = FindChildWindow(ChildCaption(tabs_->tabText(index)));
  if (!child) return;
  BringForward(child);
}

void MainWindow::placeCloseButton() {
  const int index = tabs_->currentIndex();
  // The entry tab, or no tab at all, shows no close button.
  if (index < 0 || tabs_->tabText(index) == kEntry) {
    closeChildButton_->hide();
    return;
  }
  const QRect r = tabs_->tabRect(index);
  // The 16 px button sits 19 px left of the tab's right edge and 2 px below its top.
  closeChildButton_->move(r.right() - 19, r.top() + 2);
  closeChildButton_->show();
  closeChildButton_->raise();
}

void MainWindow::CloseActiveChild() {
  // Without an active sub window, the child is found from the current tab.
  QMdiSubWindow *child = mdi_->currentSubWindow();
  if (!child) {
    const int index = tabs_->currentIndex();
    if (index >= 0) child = FindChildWindow(ChildCaption(tabs_->tabText(index)));
  }
  // The entry screen is never closed this way.
  if (!child || child->windowTitle() == kEntry) return;
  // The child may refuse; then it stays open with its tab.
  child->close();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == tabs_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    // Deferred, because the tab rectangles are only right after the strip's layout has run.
    QTimer::singleShot(0, this, [this] { placeCloseButton(); });
  } else if (event->type() == QEvent::Close && watched != tabs_) {
    // A child that closed itself (Esc, its own exit button) takes its MDI
    // window and tab along. The window is deleted, not closed, so the child
    // is not asked a second time; a child that refused stays visible.
    if (auto *widget = qobject_cast<QWidget *>(watched)) {
      // QPointers, since either widget may be gone when the deferred check runs.
      QPointer<QWidget> w = widget;
      QPointer<QMdiSubWindow> child = qobject_cast<QMdiSubWindow *>(widget->parentWidget());
      QTimer::singleShot(0, this, [w, child] {
        // The MDI window is removed only when its widget is gone or hidden inside it; a widget
        // that refused to close is still visible, and nothing happens.
        if (child && (!w || !w->isVisibleTo(child))) {
          child->hide();
          child->deleteLater();
        }
      });
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::RunAction(const QString &caption) {
  // The lock and the change of operator need the timer and curtain handling of RunLockAction.
  if (caption == kLock || caption == kChangeOperator) {
    RunLockAction(caption);
    return;
  }
  CommandAction action = FindAction(caption);
  if (!action) {
    ShowHint(notAvailableText(caption));
    return;
  }
  // The action returns whether it changed anything; only then is data loaded again.
  const bool changed = action(this);
  if (!changed) return;
  if (caption == QStringLiteral("公司信息")) {
    LoadCompanyInfo();
  } else if (caption == QStringLiteral("系统设置") || caption == QStringLiteral("短信参数设置")) {
    ApplySystemSettings();
  } else if (caption == QStringLiteral("清空数据库") || caption == QStringLiteral("修复数据库")) {
    // The data under every setting may have changed.
    LoadCompanyInfo();
    ApplySystemSettings();
  }
}

// The lock and the change of operator run with LockTM off; afterwards the
// operator may be another one with other settings.
void MainWindow::RunLockAction(const QString &caption) {
  // A missing action gives a hint before the timer is touched.
  CommandAction action = FindAction(caption);
  if (!action) {
    ShowHint(notAvailableText(caption));
    return;
  }
  // No idle check runs while the action is in progress, even if it waits in an event loop of its
  // own.
  idleLockTimer_->stop();
  {
    // Only the lock gets a curtain; it is destroyed at the end of this block, so everything
    // reappears before the settings are read again.
    std::unique_ptr<LockCurtain> curtain;
    if (caption == kLock) curtain = std::make_unique<LockCurtain>(this, QList<QWidget *>{tabs_, mdi_}, lockCover_);
    action(this);
    // Ending the program from the lock shows nothing on the way out.
    if (curtain && !CurrentSession().loggedIn) curtain->Keep();
  }
  // The operator may have changed, so settings and operator panels are loaded again.
  ApplySystemSettings();
  showOperatorPanels();
  IdleMonitor::instance().touch();
  idleLockTimer_->start();
}

void MainWindow::CheckIdleLock() {
  // Nothing happens until the session's idle minutes have passed.
  if (!IdleMonitor::instance().idleFor(CurrentSession().idleMinutes)) return;
  // Nothing is locked until the lock screen is installed.
  if (!FindAction(kLock)) return;
  RunLockAction(kLock);
}

void MainWindow::openOrSay(const QUrl &url) {
  // A missing opener and a failed open both give the same hint.
  if (!openUrl || !openUrl(url)) ShowHint(QStringLiteral("无法打开：") + url.toDisplayString());
}

QHash<QString, std::function<void()>> MainWindow::builtinCommands() {
  // Addresses are read when used, so an edit of config.ini counts at once.
  const auto openHome = [this] { openHelpPage(HelpAddressesFromConfig().homePage, QStringLiteral("HomePage")); };
  // The table is rebuilt on every call, and every handler captures this window.
  return {
      {QStringLiteral("退出系统"), [this] { close(); }},
      {QStringLiteral("同步标准时间"), [this] { SyncStandardTime(); }},
      {QStringLiteral("在线升级"), [this] { StartUpgradeCheck(true); }},
      {QStringLiteral("安装目录"), [this] { openOrSay(QUrl::fromLocalFile(CurrentSession().appPath)); }},
      {QStringLiteral("常见问题"), openHome},
      {QStringLiteral("最新功能"), openHome},
      {QStringLiteral("官方网站"), openHome},
      {QStringLiteral("在线反馈"),
       [this] { openHelpPage(HelpAddressesFromConfig().feedbackPage, QStringLiteral("FeedbackPage")); }},
      {QStringLiteral("自述文件"), [this] { openReadMe(); }},
      {QStringLiteral("计算器"), [this] { startCalculator(); }},
  };
}

// QHash keys come in no fixed order.
QStringList MainWindow::BuiltinCommands() { return builtinCommands().keys(); }

void MainWindow::RunBuiltin(const QString &caption) {
  const auto handler = builtinCommands().value(caption);
  // value gives an empty function for an unknown caption.
  if (handler)
    handler();
  else
    ShowHint(QStringLiteral("“") + caption + QStringLiteral("”功能尚未提供，将在后续版本中开放。"));
}

void MainWindow::openReadMe() { ShowReadMe(this, AppFile(QStringLiteral("自述文件.txt"))); }

void MainWindow::openHelpPage(const QUrl &page, const QString &key) {
  // An empty address names the config key that is not set up.
  if (page.isEmpty())
    ShowHint(NotSetUpText(QStringLiteral("帮助网页"), key));
  else
    openOrSay(page);
}

void MainWindow::startCalculator() {
  // The first calculator found that starts detached ends the search; one that fails to start moves
  // on to the next.
  const char *const programs[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"};
  for (const char *name : programs) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
  }
  ShowHint(QStringLiteral("没有找到计算器程序，请先安装一个计算器（例如 gnome-calculator）。"));
}

void MainWindow::CopyReceiptToEntry(bool entryOpen) {
  // After RunCommand the entry screen is the active sub window.
  if (!entryOpen) RunCommand(kEntry);
  QMdiSubWindow *child = mdi_->currentSubWindow();
  if (!child || !child->widget()) return;
  // The copy runs through the entry screen's own popup menu, found by object name and action text;
  // without that menu nothing happens.
  if (auto *popup = child->widget()->findChild<QMenu *>(QStringLiteral("PopupMenu1"))) {
    for (QAction *a : popup->actions())
      if (a->text() == QStringLiteral("复制单据")) {
        a->trigger();
        return;
      }
  }
}

// --- Time and upgrade -----------------------------------------------------------

void MainWindow::SyncStandardTime() {
  // ShowBusyHint paints the hint before the query blocks in its local event loop.
  ShowBusyHint(QStringLiteral("正在同步时间，请稍候......"));
  QString reason;
  // The server and the setter come from timeServer() and the clockSetter member.
  const bool ok = ::SyncStandardTime(timeServer(), clockSetter, &reason);
  HideBusyHint();
  ShowHint(ok ? QStringLiteral("同步成功！") : FailureWithReason(QStringLiteral("同步失败！"), reason));
}

void MainWindow::StartUpgradeCheck(bool manual) {
  const QUrl infoUrl = upgradeInfoUrl();
  if (infoUrl.isEmpty()) {
    // Nothing to ask; a silent check at start stays silent.
    if (manual) ShowHint(NotSetUpText(QStringLiteral("在线升级"), QStringLiteral("UpgradeInfoUrl")));
    return;
  }
  // From now on closeEvent skips its exit question.
  upgradeStarted_ = true;
  // manualUpgrade_ stays set until the result arrives.
  if (manual) manualUpgrade_ = true;
  upgrade_->start(infoUrl);
}

void MainWindow::onUpgradeFinished(const UpgradeInfo &info) {
  // Read and cleared first, so the next check starts silent again.
  const bool manual = manualUpgrade_;
  manualUpgrade_ = false;
  if (manual) {
    if (info.result == UpgradeResult::UpdateAvailable) {
      // The download opens only when the operator agrees and the address is valid and not empty.
      if (AskYesNo(UpgradeMessage(info)) && info.download.isValid() && !info.download.isEmpty())
        openOrSay(info.download);
    } else {
      ShowHint(UpgradeMessage(info));
    }
  }
  // The signal is emitted for silent and manual checks alike.
  emit upgradeCheckFinished(static_cast<int>(info.result));
}

// --- Resize and close --------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // Grows the window back to 835 × 500 when a resize went below that.
  if (width() < 835 || height() < 500) resize(qMax(width(), 835), qMax(height(), 500));
  layoutStatusPanels();
  // clientSize_ keeps the viewport's size after the resize.
  clientSize_ = mdi_->viewport()->size();
}

void MainWindow::closeEvent(QCloseEvent *event) {
  // The lock timer stays off while the question is open and restarts when the close is cancelled.
  idleLockTimer_->stop();
  if (!upgradeStarted_ && !AskYesNo(QStringLiteral("是否确定退出？"))) {
    idleLockTimer_->start();
    event->ignore();
    return;
  }
  // Every child may still refuse (unsaved receipt); then the program stays.
  for (QMdiSubWindow *child : mdi_->subWindowList()) {
    // Children closed before a refusal stay closed; only the program stays open.
    if (!child->close()) {
      idleLockTimer_->start();
      event->ignore();
      return;
    }
  }
  StopSmsWorker();  // idle first, then the worker ends before the data file is copied
  // A failed backup must not keep the operator from leaving; it leaves no
  // file behind, the previous backups stay, and the operator is told.
  QString error;
  const QDate today = QDate::currentDate();
  // A failed backup is logged and reported, and the window still closes.
  if (!RunWithBackupProgress(this, QStringLiteral("正在备份数据，请稍候......"),
                             [&](const BackupProgress &progress) { return MakeAutoBackup(today, &error, progress); })) {
    qWarning("automatic backup failed: %s", qPrintable(error));
    ShowHint(QStringLiteral("退出时的自动备份没有完成，以前的备份仍然保留。\n\n原因：") + error);
  }
  event->accept();
}

void SyncChildTab(bool activate, const QString &caption) {
  // Nothing happens when no main window is registered.
  if (MainWindow *w = CurrentMainWindow()) w->SyncChildTab(activate, caption);
}
