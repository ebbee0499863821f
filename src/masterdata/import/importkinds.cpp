/*
 * Defines the importable kinds once, in a function-local static list whose order matches
 * ImportMode. It also provides lookups by mode, template paths and the matching of field labels to
 * column headings over that list.
 */
#include "masterdata/import/importkinds.h"

#include "core/session.h"

const QList<ImportKind> &ImportKinds() {
  static const QList<ImportKind> kinds = {
      {QStringLiteral("房间资料"),
       ImportRooms,
       QStringLiteral("房间资料导入模板.xlsx"),
       {"*房号", "名称", "类别", "楼层", "单位", "单价", "备注"}},
      {QStringLiteral("客户资料"),
       ImportCustomers,
       QStringLiteral("客户资料导入模板.xlsx"),
       {"*编号", "*名称", "类别", "联系人", "联系电话", "地址", "证件号码", "备注"}},
      {QStringLiteral("收款方式"),
       ImportPaymentMethods,
       QStringLiteral("收款方式资料导入模板.xlsx"),
       {"*方式", "助记码"}},
  };
  return kinds;
}

const ImportKind &ImportKindOf(int mode) {
  const QList<ImportKind> &kinds = ImportKinds();
  // An out-of-range mode falls back to the first kind instead of failing.
  return kinds.at(mode >= 0 && mode < kinds.size() ? mode : 0);
}

QString ImportTemplatePath(int mode) { return AppFile(QStringLiteral("Template/") + ImportKindOf(mode).templateName); }

QString FieldName(const QString &label) {
  QString name = label;
  return name.remove(QLatin1Char('*'));
}

QList<int> AutoMatchColumns(const QStringList &fields, const QStringList &headings) {
  QList<int> columns;
  for (const QString &label : fields) {
    int found = -1;
    // The found<0 test stops the scan at the first matching heading.
    for (int k = 0; k < headings.size() && found < 0; ++k) {
      const QString &h = headings.at(k);
      // Comparison is exact and case-sensitive; a '*' is tried on either side, so a heading
      // without the star still matches a required field.
      if (h == label || QLatin1Char('*') + h == label || h == QLatin1Char('*') + label) found = k;
    }
    columns.append(found);
  }
  return columns;
}
