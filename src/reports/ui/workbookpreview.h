#pragma once
// A spreadsheet-like picture of the first rows of an exported workbook, read
// back from the file: column letters across, row numbers down, the header
// row grey and centred as the export formats it.
class QWidget;
class QString;

QWidget *NewWorkbookPreview(const QString &path, int maxRows);
