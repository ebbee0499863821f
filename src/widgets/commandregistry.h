#pragma once
// The screens behind the main window's commands. Each area registers its
// screens by the command's menu caption ("公司信息", "房间目录", …); the main
// window looks them up when the command runs, and says plainly that a
// command is not available when nothing is registered for it.
#include <QString>
#include <functional>

class QWidget;

// A modal dialog or action. Returns true when it changed something the main
// window must reload (company information, system settings).
using CommandAction = std::function<bool(QWidget *mainWindow)>;
// Creates the widget of an MDI child; the main window gives it its tab.
using ChildFactory = std::function<QWidget *()>;

void RegisterAction(const QString &menuCaption, CommandAction action);
void RegisterChild(const QString &menuCaption, ChildFactory factory);
CommandAction FindAction(const QString &menuCaption);
ChildFactory FindChild(const QString &menuCaption);
