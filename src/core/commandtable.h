#pragma once
// The main window's commands as data: menu, caption, tool button, hint,
// administrator rule and how the command runs. The window builds its menu and
// tool bar from this table and dispatches every command by its caption.
#include <QList>
#include <QString>

enum class CommandKind {
  Child,   // MDI child with a tab, created through FindChild(caption)
  Action,  // modal dialog or other action, through FindAction(caption)
  Builtin  // handled by the main window itself
};

enum class AdminRule {
  None,     // every operator
  Staff,    // administrators only; the others are pointed to the staff list
  AskAdmin  // administrators only; the others are asked to see an administrator
};

struct CommandDef {
  QString menu;     // "系统(&X)" …
  QString caption;  // menu caption, also the command's name
  CommandKind kind;
  AdminRule admin = AdminRule::None;
  bool separatorBefore = false;
  bool separatorAfter = false;
  QString hint;      // menu hint
  QString shortcut;  // "F12"
};

// Every command in menu order.
const QList<CommandDef> &CommandTable();
// The command of that caption, or nullptr.
const CommandDef *FindCommand(const QString &caption);

struct ToolButtonDef {
  QString command;  // caption of the command it runs
  QString text;     // caption under the picture
  QString hint;
  bool separatorBefore = false;
};
const QList<ToolButtonDef> &ToolBarTable();

// The refusal shown to an operator who is not an administrator.
QString AdminRefusalText(AdminRule rule);
