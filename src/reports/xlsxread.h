#pragma once
// Reads back the cells of an .xlsx workbook as texts, for previews of what
// an export wrote. The workbook's parts are taken out with the unzip tool.
#include <QList>
#include <QString>
#include <QStringList>

// The first `maxRows` rows of sheet `sheet` (1-based), each as many texts
// as its last filled column; empty cells give empty texts. False with
// *error when the file or the tool is missing or the parts can't be read.
bool ReadXlsxRows(const QString &path, int sheet, int maxRows, QList<QStringList> *rows, QString *error);
