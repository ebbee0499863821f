#pragma once
// Reads back the cells of an .xlsx workbook as texts, for previews of what
// an export wrote. The import's workbook reader does the work, so one
// bounded reader handles every workbook the program opens.
#include <QList>
#include <QString>
#include <QStringList>

// The first `maxRows` rows of sheet `sheet` (1-based), each as many texts
// as its last filled column; empty cells give empty texts. False with
// *error when the file is missing or damaged or has no such sheet.
bool ReadXlsxRows(const QString &path, int sheet, int maxRows, QList<QStringList> *rows, QString *error);
