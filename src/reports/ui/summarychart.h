#pragma once
// The bar chart beside the summary report: the groups' 实收金额, on a time
// axis for the date grouping, exportable as a PNG picture.
#include <QImage>
#include <QWidget>
#include <functional>

#include "reports/summarychartdata.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;

class SummaryChart : public QWidget {
  Q_OBJECT
 public:
  explicit SummaryChart(QWidget *parent = nullptr);

  // Draws the bars anew; the title names the grouping.
  void ShowData(const SummaryChartData &content, const QString &title);
  // Bars drawn by the last ShowData.
  int BarCount() const { return barCount_; }
  QChart *Chart() const { return chart_; }
  QChartView *View() const { return view_; }
  // The chart as it is shown.
  QImage Picture() const;
  // Asks for a file name and saves the picture there; failures are reported.
  void ExportPicture();

  // Replaceable for tests: asks for the file to write (empty: cancelled).
  std::function<QString(QWidget *parent, const QString &suggested)> chooseFile;

 private:
  void drawCategories(const SummaryChartData &content);
  void drawDays(const SummaryChartData &content);

  QChart *chart_ = nullptr;
  QChartView *view_ = nullptr;
  QLabel *note_ = nullptr;
  QPushButton *exportButton_ = nullptr;
  int barCount_ = 0;
};
