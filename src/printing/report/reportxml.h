#pragma once
// Reading and writing templates in our XML format (docs/report-format.md).
// Errors come back as readable Chinese messages; a damaged file never
// leaves a half-read template behind.
#include <QByteArray>
#include <QString>

#include "printing/report/reportmodel.h"

namespace report {

inline constexpr int kFormatVersion = 1;

bool ParseTemplate(const QByteArray &xml, ReportTemplate *out, QString *error);
QByteArray SerializeTemplate(const ReportTemplate &report);

// Reads a template file; a missing, unreadable or damaged file gives false
// and a message naming the file.
bool LoadTemplateFile(const QString &path, ReportTemplate *out, QString *error);
// Writes atomically: the old file stays whole when writing fails.
bool SaveTemplateFile(const QString &path, const ReportTemplate &report, QString *error);

}  // namespace report
