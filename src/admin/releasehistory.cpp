/*
 * Builds the release history text and finds the ranges of it that a viewer colours or links.
 * ReleaseHistoryText writes the title, a contact block between two dashed rules only when an
 * address is set, then the fixed upgrade notes; ReleaseHistoryMarks accepts any text and finds the
 * contact block again by the kRule lines and the two contact prefixes, so both functions must keep
 * using the same rule and prefixes.
 */
#include "admin/releasehistory.h"

#include <QRegularExpression>

#include "core/session.h"

namespace {
const QString kRule = QStringLiteral("------------------------------------------------------------");
}

QString ReleaseHistoryText(const HelpAddresses &addresses) {
  QStringList lines = {
      QString::fromUtf8(kAppTitle) + QStringLiteral("（") + QString::fromUtf8(kEditionName) + QStringLiteral("）"),
      kRule,
  };
  // The contact block only names addresses the installer has filled in.
  QStringList contact;
  if (!addresses.homePage.isEmpty()) contact << QStringLiteral("官方网站：") + addresses.homePage.toString();
  if (!addresses.serviceEmail.isEmpty()) contact << QStringLiteral("服务邮箱：") + addresses.serviceEmail;
  if (!contact.isEmpty()) {
    lines << contact << QStringLiteral("使用中遇到问题或有新的需求，欢迎与我们联系，我们会尽快答复。") << kRule;
  }
  lines << QStringList{
      QStringLiteral("2026年12月升级内容：24.0版"),
      QStringLiteral("1、数据文件改用单个本地数据库文件，启动更快，备份、恢复与压缩更可靠；"),
      QStringLiteral("2、所有查询条件均按参数传递，客户名称、备注中含单引号等符号时也能正确保存与查找；"),
      QStringLiteral("3、单据查询支持百万张单据快速列表，勾选、排序与导出Excel保持一致；"),
      QStringLiteral("4、打印样式可在报表设计器中直接修改，预览即见打印效果；"),
      QStringLiteral("5、离开锁定与更换操作员时暂停自动锁定计时，解锁后重新读取系统设置；"),
      QStringLiteral("6、系统日志支持按今日、本月、全部及关键词查询，可批量删除与导出。"),
      QStringLiteral("2026年12月正式版发布！（24.0版）"),
      QStringLiteral("......"),
      kRule,
      QStringLiteral("2017年5月正式版发布！"),
  };
  return lines.join(QLatin1Char('\n'));
}

QList<HistoryMark> ReleaseHistoryMarks(const QString &text) {
  QList<HistoryMark> marks;
  const int firstRule = text.indexOf(kRule);
  if (firstRule >= 0) {
    // When no newline follows the first rule, indexOf gives -1, blockStart becomes 0 and the
    // search for a second rule is skipped.
    const int blockStart = text.indexOf(QLatin1Char('\n'), firstRule) + 1;
    const int secondRule = blockStart > 0 ? text.indexOf(kRule, blockStart) : -1;
    const QString block = secondRule > blockStart ? text.mid(blockStart, secondRule - blockStart) : QString();
    // Without addresses the first two rules enclose the upgrade notes instead, and the prefix test
    // keeps them from being marked as contact; the mark ends just before the second rule.
    if (block.startsWith(QStringLiteral("官方网站：")) || block.startsWith(QStringLiteral("服务邮箱：")))
      marks.append({HistoryMarkKind::Contact, blockStart, secondRule - blockStart, {}});
  }
  int lineStart = 0;
  // "<=" also visits the text after the last newline, so a last line without one is checked; qMin
  // keeps each mark inside a short line.
  while (lineStart <= text.size()) {
    int lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    const QString line = text.mid(lineStart, lineEnd - lineStart);
    if (line.contains(QStringLiteral("升级内容：")))
      marks.append({HistoryMarkKind::Upgrade, lineStart, qMin(13, int(line.size())), {}});
    if (line.contains(QStringLiteral("正式版发布！")))
      marks.append({HistoryMarkKind::Release, lineStart, qMin(14, int(line.size())), {}});
    lineStart = lineEnd + 1;
  }
  static const QRegularExpression link(
      QStringLiteral("(https?://[A-Za-z0-9._~:/?#@!$&'()*+,;=%-]+|[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,})"));
  for (auto it = link.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString found = m.captured(1);
    // Mail addresses contain no "://" and get a "mailto:" link; the captured offsets are positions
    // in the whole text.
    const QString url = found.contains(QStringLiteral("://")) ? found : QStringLiteral("mailto:") + found;
    marks.append({HistoryMarkKind::Link, int(m.capturedStart(1)), int(m.capturedLength(1)), url});
  }
  return marks;
}
