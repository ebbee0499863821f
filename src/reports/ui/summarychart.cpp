/*
 * Draws the summary's bars in a Qt chart and saves the chart as a PNG picture. ShowData clears the
 * old series and axes, then sets the title and the note. It then lays the bars on a category axis
 * with drawCategories, or at their dates with drawDays, and both share amountAxis for the vertical
 * scale. When the data carries a problem text, the note shows that text, nothing is drawn and the
 * export button is disabled. ExportPicture grabs the view through Picture and gets its path from
 * the replaceable chooseFile.
 */
#include "reports/ui/summarychart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/imagefile.h"
#include "core/moneytext.h"
#include "data/messages.h"

namespace {
// A bar takes this share of its day on the time axis.
constexpr double kDayShare = 0.7;
// Milliseconds in a day, 86,400,000, since the time axis counts milliseconds since the epoch.
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

// The axis shows local time.
qint64 dayStartMs(const QDate &day) { return day.startOfDay().toMSecsSinceEpoch(); }

// Both ends start at zero, so the axis always includes the baseline: bars of 120 and -30 give
// -30..120 before applyNiceNumbers rounds the ends outward.
QValueAxis *amountAxis(const QList<SummaryBar> &bars) {
  double low = 0, high = 0;
  for (const SummaryBar &b : bars) {
    low = std::min(low, b.value);
    high = std::max(high, b.value);
  }
  // The ends can only be equal when every value is zero or there are no bars, and the range 0..1
  // keeps the axis from collapsing.
  if (low == high) high = low + 1;
  auto *axis = new QValueAxis;
  axis->setRange(low, high);
  axis->applyNiceNumbers();
  axis->setLabelFormat(AmountLabelFormat());
  return axis;
}
}  // namespace

SummaryChart::SummaryChart(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SummaryChart"));
  chart_ = new QChart;
  chart_->legend()->hide();
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  view_ = new QChartView(chart_);
  view_->setObjectName(QStringLiteral("SummaryChartView"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumHeight(160);

  note_ = new QLabel;
  note_->setObjectName(QStringLiteral("SummaryChartNote"));
  exportButton_ = new QPushButton(QStringLiteral("导出图片"));
  exportButton_->setObjectName(QStringLiteral("BtnChartExport"));
  exportButton_->setToolTip(QStringLiteral("把图表保存为 PNG 图片"));
  auto *top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(note_, 1);
  top->addWidget(exportButton_);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(view_, 1);

  // A cancelled dialog returns an empty path, which ExportPicture treats as nothing to do.
  chooseFile = [](QWidget *owner, const QString &suggested) {
    return QFileDialog::getSaveFileName(owner, QStringLiteral("导出图片"), suggested,
                                        QStringLiteral("PNG 图片 (*.png)"));
  };
  connect(exportButton_, &QPushButton::clicked, this, [this] { ExportPicture(); });
}

void SummaryChart::ShowData(const SummaryChartData &content, const QString &title) {
  // removeAllSeries deletes the old series. The axes are removed and deleted too, otherwise each
  // call would add another pair beside the old ones.
  chart_->removeAllSeries();
  for (QAbstractAxis *axis : chart_->axes()) {
    chart_->removeAxis(axis);
    delete axis;
  }
  // Stays zero when a problem stops the drawing below.
  barCount_ = 0;
  chart_->setTitle(title + QStringLiteral(" · ") +
                   (content.valueCaption.isEmpty() ? QStringLiteral("实收金额") : content.valueCaption));
  note_->setText(content.problem);
  exportButton_->setEnabled(content.problem.isEmpty());
  if (!content.problem.isEmpty()) return;
  if (content.byDay)
    drawDays(content);
  else
    drawCategories(content);
  barCount_ = int(content.bars.size());
}

void SummaryChart::drawCategories(const SummaryChartData &content) {
  auto *set = new QBarSet(content.valueCaption);
  QStringList labels;
  for (const SummaryBar &b : content.bars) {
    set->append(b.value);
    labels << b.label;
  }
  auto *series = new QBarSeries;
  series->append(set);
  series->setBarWidth(0.7);
  chart_->addSeries(series);
  auto *x = new QBarCategoryAxis;
  x->append(labels);
  // Long lists of names lean so that they do not run into each other.
  if (labels.size() > 8) x->setLabelsAngle(-45);
  chart_->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  QValueAxis *y = amountAxis(content.bars);
  chart_->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
}

// Days stand at their true distance: a day without receipts is a gap. Each
// bar is a rectangle of the area below one outline.
void SummaryChart::drawDays(const SummaryChartData &content) {
  auto *outline = new QLineSeries;
  for (const SummaryBar &b : content.bars) {
    // Bars centre on noon of their day. With kDayShare 0.7 a bar is 60,480,000 ms wide and runs
    // from 3.6 to 20.4 hours after midnight. The outline drops to zero after each bar, so the
    // filled area between days lies flat on the baseline.
    const double middle = double(dayStartMs(b.day)) + kDayMs / 2.0;
    const double left = middle - kDayMs * kDayShare / 2, right = middle + kDayMs * kDayShare / 2;
    outline->append(left, 0);
    outline->append(left, b.value);
    outline->append(right, b.value);
    outline->append(right, 0);
  }
  auto *series = new QAreaSeries(outline);
  series->setName(content.valueCaption);
  series->setColor(QColor(0x3A, 0x7B, 0xC8));
  series->setBorderColor(QColor(0x2A, 0x5B, 0x98));
  chart_->addSeries(series);
  auto *x = new QDateTimeAxis;
  x->setFormat(QStringLiteral("MM-dd"));
  // The range comes from the first and last bars, so the bars are expected in day order.
  const QDate first = content.bars.first().day, last = content.bars.last().day;
  // This leaves one empty day before the first bar and one after the last, since the last day
  // itself reaches to the start of the next.
  x->setRange(first.addDays(-1).startOfDay(), last.addDays(2).startOfDay());
  // The tick count is the span in days plus four, kept between 2 and 8: a single day gives 4 ticks
  // and a fortnight gives 8.
  x->setTickCount(int(std::clamp<qint64>(first.daysTo(last) + 4, 2, 8)));
  chart_->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  QValueAxis *y = amountAxis(content.bars);
  chart_->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
}

QImage SummaryChart::Picture() const { return view_->grab().toImage(); }

void SummaryChart::ExportPicture() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString suggested =
      QDir(folder).filePath(QStringLiteral("单据汇总_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(".png"));
  QString path = chooseFile ? chooseFile(this, suggested) : QString();
  if (path.isEmpty()) return;
  // The check ignores case, so a name ending in .PNG keeps its ending and any other name gets .png
  // added.
  if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
  QString error;
  if (!SavePngFile(Picture(), path, &error)) {
    ShowHint(QStringLiteral("导出图片失败！\n") + error);
    return;
  }
  ShowHint(QStringLiteral("图片已保存：") + QDir::toNativeSeparators(path));
}
