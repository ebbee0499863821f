#pragma once
// What the import offers: the three kinds of master data, their program
// fields in grid order (a leading "*" marks a field that must be matched to
// a column), their template workbooks, and the automatic matching of fields
// to column headings.
#include <QList>
#include <QString>
#include <QStringList>

enum ImportMode { ImportRooms = 0, ImportCustomers = 1, ImportPaymentMethods = 2 };

struct ImportKind {
  QString caption;  // "房间资料"
  ImportMode mode;
  QString templateName;  // file name under Template/
  QStringList fields;    // "*房号", "名称", …
};

const QList<ImportKind> &ImportKinds();
const ImportKind &ImportKindOf(int mode);

// CurrentSession().appPath + "/Template/" + the kind's template file.
QString ImportTemplatePath(int mode);

// A field label without its "*".
QString FieldName(const QString &label);
inline bool IsRequiredField(const QString &label) { return label.contains(QLatin1Char('*')); }

// For each field, the column whose heading equals the label or equals it
// when a "*" is put in front of either (the first such column), else -1.
QList<int> AutoMatchColumns(const QStringList &fields, const QStringList &headings);

// Messages of the import.
namespace ImportMsg {
inline const QString FileMissing = QStringLiteral("您要导入的文件不存在，请重新选择！");
inline const QString FileWrong = QStringLiteral("您要导入的文件错误，请重新选择！");
inline const QString ChooseFile = QStringLiteral("请选择您要导入的文件！");
inline const QString ChooseSheet = QStringLiteral("请选择您要导入的工作表！");
inline const QString RequiredField = QStringLiteral("带*号的为必选字段，请重新选择！");
}  // namespace ImportMsg
