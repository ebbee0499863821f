/*
 * Builds the import template workbooks with libxlsxwriter. Each workbook has one sheet named after
 * the kind's caption, a bold grey header row of the kind's field labels frozen in place, and
 * column widths and text formats chosen by field name. The workbook is written to a hidden .part
 * file beside the target and renamed over the target only after it closed without error.
 * EnsureImportTemplate reuses an existing file and writes one only when the path is missing.
 */
#include "masterdata/import/importtemplates.h"

#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "masterdata/import/importkinds.h"

bool WriteImportTemplate(int mode, const QString &path, QString *error) {
  const ImportKind &kind = ImportKindOf(mode);
  const QFileInfo target(path);
  QDir().mkpath(target.absolutePath());
  // The temporary file keeps the target's name with a leading dot and a .part suffix, so
  // Template/rooms.xlsx is built as Template/.rooms.xlsx.part. A leftover from an earlier attempt
  // is removed first.
  const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
  QFile::remove(temp);
  const QByteArray tempName = QFile::encodeName(temp);
  lxw_workbook *workbook = workbook_new(tempName.constData());
  if (!workbook) {
    if (error) *error = QStringLiteral("cannot create %1").arg(temp);
    return false;
  }
  const QByteArray sheetName = kind.caption.toUtf8();
  lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.constData());
  lxw_format *heading = workbook_add_format(workbook);
  format_set_bold(heading);
  format_set_align(heading, LXW_ALIGN_CENTER);
  format_set_bg_color(heading, 0xD9D9D9);
  format_set_border(heading, LXW_BORDER_THIN);
  // Codes, telephone and card numbers are typed as text so that leading
  // zeros and long numbers survive.
  lxw_format *text = workbook_add_format(workbook);
  format_set_num_format(text, "@");
  for (int k = 0; k < kind.fields.size(); ++k) {
    const QString label = kind.fields.at(k);
    const QString name = FieldName(label);
    // Every column except 单价 gets the text format. 备注 and 地址 are 30 wide and the other columns are
    // 14 wide.
    const bool textColumn = name != QStringLiteral("单价");
    worksheet_set_column(sheet, lxw_col_t(k), lxw_col_t(k),
                         name == QStringLiteral("备注") || name == QStringLiteral("地址") ? 30 : 14,
                         textColumn ? text : nullptr);
    worksheet_write_string(sheet, 0, lxw_col_t(k), label.toUtf8().constData(), heading);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  const lxw_error rc = workbook_close(workbook);
  if (rc != LXW_NO_ERROR) {
    QFile::remove(temp);
    if (error) *error = QString::fromUtf8(lxw_strerror(rc));
    return false;
  }
  // QFile::rename does not overwrite an existing file, so the old template is removed before the
  // finished one takes its name.
  QFile::remove(path);
  if (!QFile::rename(temp, path)) {
    QFile::remove(temp);
    if (error) *error = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  return true;
}

QString EnsureImportTemplate(int mode, QString *error) {
  const QString path = ImportTemplatePath(mode);
  if (QFileInfo::exists(path)) return path;
  return WriteImportTemplate(mode, path, error) ? path : QString();
}
