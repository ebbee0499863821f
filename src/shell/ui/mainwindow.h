#pragma once
// The program's main window: menu and tool bar built from the command table,
// MDI children with a tab strip, status bar, idle-lock timer, upgrade check,
// time synchronisation and the automatic backup at exit.
#include <QHash>
#include <QMainWindow>
#include <QTabBar>
#include <QUrl>
#include <functional>

#include "core/mainwindowservice.h"

#include "shell/sntpclient.h"
#include "shell/upgradecheck.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QToolButton;
class QToolBar;

// The tab strip: a tab per MDI child; double-click closes the active child.
class ChildTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit ChildTabBar(QWidget *parent = nullptr);

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class MainWindow : public QMainWindow, public MainWindowService {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget *parent = nullptr);
  ~MainWindow() override;

  // Six blanks after a child caption leave room for the close button.
  static QString TabPad();
  static QString TabCaption(const QString &childCaption);
  static QString ChildCaption(const QString &tabCaption);

  // Runs a command of the menu or tool bar by its caption.
  void RunCommand(const QString &caption);
  // Captions of the commands the window carries out itself.
  QStringList BuiltinCommands();

  // Brings the child of that caption forward and selects its tab.
  void BringForward(QMdiSubWindow *child);
  bool ShowExistingChild(const QString &caption);
  // Selects (activate) or deletes the tab of a child.
  void SyncChildTab(bool activate, const QString &caption);
  // Copies the receipt selected in the receipt query into receipt entry.
  void CopyReceiptToEntry(bool entryOpen) override;

  // First step of startUp: company information into the run-time values.
  void LoadCompanyInfo();
  // LoadSystemSettings and what the window shows of the settings.
  void ApplySystemSettings();
  // Closes the active child unless it is the receipt entry window.
  void CloseActiveChild();

  QMdiSubWindow *FindChildWindow(const QString &caption) const;
  QMdiArea *MdiArea() const { return mdi_; }
  ChildTabBar *ChildTabs() const { return tabs_; }
  QSize ClientSize() const { return clientSize_; }

  void SetStatusText(int panel, const QString &text) override;  // safe from any thread
  QString StatusText(int panel) const;

  bool UpgradeStarted() const { return upgradeStarted_; }
  // Starts the upgrade check; manual checks report the outcome.
  void StartUpgradeCheck(bool manual);
  // The idle-lock timer's tick: locks the screen after CurrentSession().idleMinutes minutes without input.
  void CheckIdleLock();
  // The command 同步标准时间.
  void SyncStandardTime();

  // Replaceable for tests: clock setter, time server, upgrade address, and
  // how pages, folders and files are opened.
  ClockSetter clockSetter = SetSystemClock;
  std::function<SntpServer()> timeServer = SntpServerFromConfig;
  std::function<QUrl()> upgradeInfoUrl = UpgradeInfoUrlFromConfig;
  std::function<bool(const QUrl &)> openUrl;

 signals:
  void upgradeCheckFinished(int result);

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildMenu();
  void buildToolBar();
  void buildStatusBar();
  void layoutStatusPanels();
  void startUp();
  void OpenChild(const QString &caption);
  void AddChildTab(QMdiSubWindow *child);
  void RunAction(const QString &caption);
  void RunBuiltin(const QString &caption);
  QHash<QString, std::function<void()>> builtinCommands();
  void openReadMe();
  void startCalculator();
  void RunLockAction(const QString &caption);
  void placeCloseButton();
  void onTabChanged(int index);
  void onUpgradeFinished(const UpgradeInfo &info);
  void openOrSay(const QUrl &url);
  void showOperatorPanels();

  QMdiArea *mdi_ = nullptr;
  ChildTabBar *tabs_ = nullptr;
  QToolButton *closeChildButton_ = nullptr;
  QToolBar *toolBar_ = nullptr;
  QList<QLabel *> panels_;
  QTimer *idleLockTimer_ = nullptr;
  QWidget *lockCover_ = nullptr;
  UpgradeChecker *upgrade_ = nullptr;
  bool upgradeStarted_ = false;
  bool manualUpgrade_ = false;
  bool shown_ = false;
  bool syncing_ = false;
  QSize clientSize_;
};

// The main window while it exists, else null.
MainWindow *CurrentMainWindow();

// For children that keep their tab in step themselves.
void SyncChildTab(bool activate, const QString &caption);
