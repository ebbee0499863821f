/*
 * Manages print styles as pr_printcfg rows plus the template files named by their PrintFile
 * column. A new style copies the sample or an imported file into Print/ before its row is
 * inserted. Restore and export copy files with CopyFileAtomically, and deletion removes the file
 * before the row. Database errors are caught and turned into the returned message or false.
 */
#include "printing/printstyles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include "core/session.h"
#include "data/database.h"
#include "data/sqldialect.h"
#include "printing/receiptprint.h"

QList<StyleRow> LoadPrintStyles() {
  QList<StyleRow> rows;
  try {
    QSqlQuery q =
        ExecSql(QStringLiteral("select RecID,stylename,MydefineName,PrintFile,defaultstyle,DefaultName,curno "
                               "from pr_printcfg order by defaultstyle asc,RecID asc"));
    while (q.next())
      rows << StyleRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       IsYes(q.value(4)),  q.value(5).toString(), q.value(6).toInt()};
  } catch (const DbError &) {
    // A database error gives an empty list, the same as a table with no styles.
    rows.clear();
  }
  return rows;
}

QString SampleTemplatePath() { return AppFile(QStringLiteral("Print_bak/Sample.fr3")); }

bool StyleNameUsed(const QString &name) {
  // EqualsIgnoringCase supplies the condition on stylename, and name is bound as its one
  // parameter.
  return QueryValue(QStringLiteral("select count(RecID) as iCnt from pr_printcfg where ") +
                        EqualsIgnoringCase(QStringLiteral("stylename")),
                    {name})
             .toInt() > 0;
}

bool CopyFileAtomically(const QString &source, const QString &target, QString *error) {
  QFile in(source);
  // The whole source is read into memory; checking error() after readAll catches a failed read.
  const bool read = in.open(QIODevice::ReadOnly);
  const QByteArray data = read ? in.readAll() : QByteArray();
  if (!read || in.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("无法读取 %1（%2）").arg(source, in.errorString());
    return false;
  }
  QSaveFile out(target);
  // QSaveFile writes to a temporary file and replaces the target only on commit.
  if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit()) return true;
  if (error) *error = QStringLiteral("无法写入 %1（%2）").arg(target, out.errorString());
  return false;
}

QString SaveNewStyle(const QString &name, const QString &title, bool isDefault, const QString &importPath) {
  if (name.isEmpty()) return QStringLiteral("样式名称不能为空！");
  try {
    // curno numbers the template files. An empty table gives a null maximum, which toInt reads as
    // 0, so the first style gets ss_sale1.fr3.
    const int n = QueryValue(QStringLiteral("select max(curno) as iMax from pr_printcfg")).toInt() + 1;
    const QString printFile = QStringLiteral("ss_sale%1.fr3").arg(n);
    const QString source = importPath.isEmpty() ? SampleTemplatePath() : importPath;
    // The checks run before anything is written: the source file, then the name, then the copy,
    // with the row inserted last.
    if (!QFileInfo::exists(source)) return QStringLiteral("模板报表文件不存在或丢失！");
    if (StyleNameUsed(name)) return QStringLiteral("样式名称重复！");
    if (!CopyFileAtomically(source, PrintTemplatePath(printFile))) return QStringLiteral("保存失败！");
    Transaction t;
    ExecSql(QStringLiteral("insert into pr_printcfg(stylename,defaultstyle,DefaultName,MydefineName,PrintFile,curno)"
                           "values(?,?,?,?,?,?)"),
            {name, YesNo(isDefault), QStringLiteral("收据"), title, printFile, n});
    if (!t.Commit()) return QStringLiteral("保存失败！");
    return QString();
  } catch (const DbError &) {
    return QStringLiteral("保存失败！");
  }
}

QString SaveModifiedStyle(const StyleRow &row, const QString &name, const QString &title, bool isDefault) {
  if (name.isEmpty()) return QStringLiteral("样式名称不能为空！");
  try {
    // An unchanged name skips the duplicate check, so saving a style under its own name succeeds.
    if (name != row.stylename && StyleNameUsed(name)) return QStringLiteral("样式名称重复！");
    ExecSql(QStringLiteral("update pr_printcfg set stylename=?,defaultstyle=?,MydefineName=? where RecID=?"),
            {name, YesNo(isDefault), title, row.recId});
    return QString();
  } catch (const DbError &) {
    return QStringLiteral("保存失败！");
  }
}

QString RestoreStyleTemplate(const QString &printFile) {
  if (printFile.isEmpty()) return QStringLiteral("请选择您要恢复的报表！");
  if (!QFileInfo::exists(SampleTemplatePath())) return QStringLiteral("报表文件不存在或丢失！");
  // The atomic copy replaces the old template only once the new one is whole.
  return CopyFileAtomically(SampleTemplatePath(), PrintTemplatePath(printFile)) ? QStringLiteral("恢复成功！")
                                                                                : QStringLiteral("恢复失败！");
}

bool ExportStyleTemplate(const QString &printFile, const QString &target, QString *error) {
  if (printFile.isEmpty() || target.isEmpty()) {
    if (error) *error = QStringLiteral("该样式没有模板文件");
    return false;
  }
  return CopyFileAtomically(PrintTemplatePath(printFile), target, error);
}

bool DeleteStyle(const StyleRow &row) {
  if (!row.printFile.isEmpty()) {
    const QString path = PrintTemplatePath(row.printFile);
    // A template that is already missing does not stop the row's deletion, but one that cannot be
    // removed keeps the row.
    if (QFileInfo::exists(path) && !QFile::remove(path)) return false;
  }
  try {
    ExecSql(QStringLiteral("delete from pr_printcfg where RecID=?"), {row.recId});
    return true;
  } catch (const DbError &) {
    return false;
  }
}
