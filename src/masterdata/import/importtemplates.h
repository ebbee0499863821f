#pragma once
// The template workbooks offered by 导入模板: one sheet whose first row
// holds the kind's field labels, ready to be filled in.
#include <QString>

// Writes the template of `mode` to `path` (atomically); false with *error.
bool WriteImportTemplate(int mode, const QString &path, QString *error);

// Writes the template of `mode` under CurrentSession().appPath/Template/ when it is missing
// and returns its path; empty with *error when it can't be written.
QString EnsureImportTemplate(int mode, QString *error);
