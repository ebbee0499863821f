/*
 * Works out widths that fit a date-time text and marks line edits read-only. Each width is
 * measured from the widget's own font metrics and style, so it follows the font in use.
 */
#include "widgets/fieldfit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>

namespace {
// The widest digits stand in for every date: the width does not depend on
// the day shown.
const QString kWidestDateTime = QStringLiteral("8888-88-88 88:88");
const char *kReadOnlyRule = "QLineEdit:read-only{background:palette(window);}";
}  // namespace

void SetFieldReadOnly(QLineEdit *edit, bool readOnly) {
  edit->setReadOnly(readOnly);
  edit->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
  const QString rule = QString::fromLatin1(kReadOnlyRule);
  // The rule is added only when it is missing, so repeated calls do not grow the style sheet. It
  // stays after the box is made editable again, where its :read-only selector no longer matches.
  if (!edit->styleSheet().contains(rule)) edit->setStyleSheet(edit->styleSheet() + rule);
}

int DateTimeCellWidth(const QTableView *view) {
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  // The width is the text width, plus the focus-frame margin plus one on each side, plus 8 pixels
  // of slack, plus one pixel for the grid line. For example, text 110 with a margin metric of 2
  // gives 110 + 6 + 8 + 1 = 125.
  return view->fontMetrics().horizontalAdvance(kWidestDateTime) + 2 * margin + 8 + (view->showGrid() ? 1 : 0);
}

int FittedColumnWidth(const QTableView *view, const QString &field, int configured) {
  // Only the part after the last dot counts, compared in lower case. "r.InDate" matches and
  // "indates" does not; other columns keep their configured width.
  const QString name = field.section(QLatin1Char('.'), -1).toLower();
  if (name != QLatin1String("indate") && name != QLatin1String("outdate")) return configured;
  return qMax(configured, DateTimeCellWidth(view));
}

int DateTimeBoxWidth(const QComboBox *box) {
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  const QSize text(box->fontMetrics().horizontalAdvance(kWidestDateTime) + 4, box->fontMetrics().height());
  // Style sheets add their own padding; measure through the box's style.
  return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width();
}
