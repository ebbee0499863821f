#pragma once
// Print styles (pr_printcfg) and their template files under Print/: the
// rules behind the style list, the style edit dialog and the blank-receipt
// dialog. Every routine answers with the message the screen shows.
#include <QList>
#include <QString>

struct StyleRow {
  int recId = 0;
  QString stylename;
  QString mydefineName;
  QString printFile;
  bool defaultstyle = false;
  QString defaultName;
  int curno = 0;
};

// All styles, default styles first, then by RecID.
QList<StyleRow> LoadPrintStyles();

// CurrentSession().appPath + "/Print_bak/Sample.fr3".
QString SampleTemplatePath();

// True when another style already has that name, letters compared without
// regard to case (a style renamed only in case finds itself).
bool StyleNameUsed(const QString &name);

// New style (add, or import when importPath is not empty): copies the
// source template to Print/ss_sale<n>.fr3 and appends the row. Returns the
// message to show, empty on success.
QString SaveNewStyle(const QString &name, const QString &title, bool isDefault, const QString &importPath);

// Changes name, title and default flag; the template file is not touched.
QString SaveModifiedStyle(const StyleRow &row, const QString &name, const QString &title, bool isDefault);

// Replaces the style's template by the sample layout. Returns the message:
// "恢复成功！", "恢复失败！", or why nothing was done.
QString RestoreStyleTemplate(const QString &printFile);

// Copies the style's template to a file the user chose; false on failure.
bool ExportStyleTemplate(const QString &printFile, const QString &target, QString *error = nullptr);

// Deletes the template file (when it exists) and the row.
bool DeleteStyle(const StyleRow &row);

// Copies with an atomic write: the target is either the old file or the
// whole new one.
bool CopyFileAtomically(const QString &source, const QString &target, QString *error = nullptr);
