/*
 * Holds the static tables of menu commands and toolbar buttons, built on first use and kept for
 * the program's life, and looks commands up by caption. Each menu entry carries its menu title,
 * caption, kind, admin rule, before and after flags, hint and shortcut. Each toolbar entry names a
 * command caption, its button text, a hint and a before flag. AdminRefusalText gives the refusal
 * text for an admin rule.
 */
#include "core/commandtable.h"

namespace {
using K = CommandKind;
using A = AdminRule;

// Defaults: no admin rule, both flags false, and empty hint and shortcut. All texts are converted
// from UTF-8 literals.
CommandDef cmd(const char *menu, const char *caption, K kind, A admin = A::None, bool before = false,
               bool after = false, const char *hint = "", const char *shortcut = "") {
  return {QString::fromUtf8(menu), QString::fromUtf8(caption), kind, admin, before, after,
          QString::fromUtf8(hint), QString::fromUtf8(shortcut)};
}
}  // namespace

// The table is a function-local static, built once on the first call. The returned reference stays
// valid until the program ends.
const QList<CommandDef> &CommandTable() {
  // Alt+S belongs to the receipt entry's save button; 系统 takes X (xitong).
  static const char *const S = "系统(&X)";
  static const char *const J = "基础数据(&J)";
  static const char *const Y = "业务(&Y)";
  static const char *const G = "工具(&G)";
  static const char *const H = "帮助(&H)";
  static const QList<CommandDef> table = {
      cmd(S, "公司信息", K::Action, A::AskAdmin, false, true),
      cmd(S, "系统设置", K::Action, A::Staff),
      cmd(S, "系统日志", K::Child, A::Staff),
      cmd(S, "数据导入", K::Action, A::Staff),
      cmd(S, "清空数据库", K::Action, A::Staff, true),
      cmd(S, "备份数据库", K::Action, A::Staff),
      cmd(S, "恢复数据库", K::Action, A::Staff),
      cmd(S, "压缩数据库", K::Action),
      cmd(S, "修复数据库", K::Action, A::AskAdmin),
      cmd(S, "数据库连接", K::Action, A::Staff),
      cmd(S, "更改登陆密码", K::Action, A::None, true),
      cmd(S, "更换操作员", K::Action, A::None, true),
      cmd(S, "离开锁定", K::Action, A::None, false, false, "", "F12"),
      cmd(S, "退出系统", K::Builtin, A::None, true),

      cmd(J, "收费单位", K::Action),
      cmd(J, "房间分类", K::Action),
      cmd(J, "房间目录", K::Child),
      cmd(J, "客户分类", K::Action, A::None, true),
      cmd(J, "客户目录", K::Child),
      cmd(J, "收款方式", K::Action, A::None, true),
      cmd(J, "收据备注", K::Action),
      cmd(J, "员工目录", K::Child, A::None, true),

      cmd(Y, "单据录入", K::Child),
      cmd(Y, "单据查询", K::Child),
      cmd(Y, "单据汇总", K::Child, A::None, true),
      cmd(Y, "单据明细", K::Child),

      cmd(G, "我的设置", K::Action),
      cmd(G, "打印配置", K::Action),
      cmd(G, "表格列配置", K::Action, A::Staff),
      cmd(G, "短信参数设置", K::Action, A::Staff, true),
      cmd(G, "发送短信", K::Action),
      cmd(G, "短信查询", K::Child),
      cmd(G, "查询余额", K::Action),
      cmd(G, "同步标准时间", K::Builtin, A::None, true, false, "此功能需连接上互联网"),
      cmd(G, "安装目录", K::Builtin, A::None, true),
      cmd(G, "计算器", K::Builtin),

      cmd(H, "在线升级", K::Builtin, A::None, false, true),
      cmd(H, "常见问题", K::Builtin, A::None, false, true),
      cmd(H, "自述文件", K::Builtin),
      cmd(H, "最新功能", K::Builtin),
      cmd(H, "升级日志", K::Child),
      cmd(H, "官方网站", K::Builtin, A::None, true),
      cmd(H, "在线反馈", K::Builtin),
      cmd(H, "关于...", K::Action, A::None, true),
  };
  return table;
}

// Linear search for an exact caption match, returning a pointer into the static table, or null
// when none matches. For example, "离开锁定" finds the entry with the F12 shortcut. With a duplicate
// caption only the first entry would ever be found.
const CommandDef *FindCommand(const QString &caption) {
  for (const CommandDef &c : CommandTable())
    if (c.caption == caption) return &c;
  return nullptr;
}

const QList<ToolButtonDef> &ToolBarTable() {
  // Same UTF-8 conversion as cmd. The before flag defaults to false.
  auto t = [](const char *command, const char *text, const char *hint, bool before = false) {
    return ToolButtonDef{QString::fromUtf8(command), QString::fromUtf8(text), QString::fromUtf8(hint), before};
  };
  // The first field repeats a caption from CommandTable. The button text may differ, as with the
  // space-padded text of the first button.
  static const QList<ToolButtonDef> table = {
      t("单据录入", "   单据录入   ", ""),
      t("单据查询", "单据查询", "打印、修改、复制、删除单据"),
      t("单据汇总", "单据汇总", "对账汇总"),
      t("单据明细", "单据明细", "对账明细"),
      t("打印配置", "打印配置", "收据的打印样式可以自定义，可在此选择或修改", true),
      t("表格列配置", "表格列配置", "自定义单据录入中表格显示明细，如列宽、列名、排序等等"),
      t("在线升级", "在线升级", "免费升级到最新版本", true),
      t("退出系统", "退出系统", "", true),
  };
  return table;
}

// AskAdmin gets the text that adds contacting the administrator. Every other rule gets the shorter
// suggestion.
QString AdminRefusalText(AdminRule rule) {
  if (rule == AdminRule::AskAdmin)
    return QStringLiteral(
        "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在基础数据->员工目录->员工资料中增加管理员权限！");
  return QStringLiteral(
      "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请在基础数据->员工目录->员工资料中增加管理员权限！");
}
