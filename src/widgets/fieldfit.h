#pragma once
// Small rules that keep fields honest and whole on screen: read-only boxes
// look read-only and are left out of the Tab chain; date-time cells are wide
// enough for "yyyy-mm-dd hh:mm" in the font in use.
class QComboBox;
class QFontMetrics;
class QLineEdit;
class QString;
class QTableView;
class QWidget;

// Sets the box read-only or editable. A read-only box is drawn on the window
// colour and Tab passes it by; a click still focuses it so that its text can
// be selected and copied.
void SetFieldReadOnly(QLineEdit *edit, bool readOnly);

// Width a cell needs to show a "yyyy-mm-dd hh:mm" text whole.
int DateTimeCellWidth(const QTableView *view);
// The configured width of a list column, widened for a check-in or
// check-out column (field indate / outdate, with or without a table prefix)
// so that its "yyyy-mm-dd hh:mm" shows whole.
int FittedColumnWidth(const QTableView *view, const QString &field, int configured);
// Width a drop-down box needs to show a "yyyy-mm-dd hh:mm" text whole
// beside its arrow.
int DateTimeBoxWidth(const QComboBox *box);
