/*
 * Runs the quick check on the shared connection and asks the operator whether to repair only when
 * it reports problems. The repair result is always shown before its outcome is mapped to a start
 * decision.
 */
#include "app/damagedstart.h"

#include "admin/dbrepair.h"
#include "data/messages.h"
#include "data/quickcheck.h"
#include "data/sharedm.h"

DataFileAtStart CheckDataFileAtStart() {
  const QString problems = QuickCheckProblems(ShareConn());
  if (problems.isEmpty()) return DataFileAtStart::Sound;
  qWarning("data file check failed: %s", qPrintable(problems));
  const QString question =
      QStringLiteral("数据文件已损坏，继续使用可能显示错误的数据。\n\n检查结果：\n%1\n\n"
                     "是否现在修复数据库？\n选“是”修复（损坏的原文件会保留）；选“否”退出程序。")
          .arg(problems);
  if (!AskYesNo(question)) return DataFileAtStart::Quit;
  const RepairReport report = RepairDataFile();
  ShowHint(RepairMessage(report));
  switch (report.outcome) {
    case RepairReport::Repaired:
      return DataFileAtStart::Repaired;
    case RepairReport::Healthy:  // the full check disagreed with the quick one
      return DataFileAtStart::Sound;
    // A failed repair, or one that could not open the file, ends the program just as a refusal
    // does.
    case RepairReport::Failed:
    case RepairReport::NotOpen:
      break;
  }
  return DataFileAtStart::Quit;
}
