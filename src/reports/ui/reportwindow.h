#pragma once
// What the summary and detail report windows share: the criteria panel on
// the left, the report table with its totals row, sorting by a clicked
// header, "刷新", "表格列配置", "导出" and the status panels.
#include <QAbstractTableModel>

#include "reports/querycondition.h"
#include "reports/reporttable.h"
#include "reports/reportviewmodel.h"
#include "widgets/listwindow.h"

class QMenu;
class QTableView;
class CriteriaPanel;

// A report table for a view: hidden values stay in the table, odd rows on
// the info-tip colour, rows with an empty hidden value money green.
class ReportTableModel : public ReportViewModel {
  Q_OBJECT
 public:
  using ReportViewModel::ReportViewModel;
  void SetTable(const ReportTable &table);
  const ReportTable &Table() const { return table_; }
  const QList<ReportColumn> &Columns() const override { return table_.columns; }
  void Sort(int column, bool asText, bool ascending) override;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  ReportTable table_;
};

class ReportWindow : public ListWindow {
  Q_OBJECT
 public:
  // Sets the first dates and runs the report with receipts of this month.
  void FormShow();
  // Runs the current condition again ("刷新").
  void Run();
  // "查询": the ticked criteria become the condition.
  void QueryClick();
  void ConfigureColumns();
  void ExportList();
  // Header click: SortFlip flips, right-aligned columns sort as numbers.
  void SortByColumn(int column);

  const SqlCondition &Condition() const { return condition_; }
  int CurrentRow() const { return currentRow_; }
  ReportTableModel *Model() const { return model_; }

 protected:
  ReportWindow(const QString &objectName, const QString &caption, QWidget *parent);
  // The report of a condition for the in-memory table model.
  virtual ReportTable RunReport(const SqlCondition &condition);
  // Fills the shown model with the report of a condition; by default the
  // table model with RunReport.
  virtual void Load(const SqlCondition &condition);
  // Shows another model instead of the table model (from a constructor).
  void UseModel(ReportViewModel *model);
  // Runs the configuration window; false when nothing changed or it may not run.
  virtual bool OpenColumnConfig() = 0;
  // Pickers the window sets on show besides the bill date.
  virtual void SetFirstDates(const QDate &first, const QDate &today);

  void showEvent(QShowEvent *event) override;

  CriteriaPanel *criteria_ = nullptr;
  // The table view, for windows that lay something out beside it.
  QTableView *ReportList() const { return reportList_; }

 private:
  void UpdatePanels();

  ReportTableModel *model_ = nullptr;
  ReportViewModel *view_ = nullptr;  // the model shown
  SqlCondition condition_;
  int currentRow_ = 0;
  bool shown_ = false;
  int sortColumn_ = -1;
  bool sortAsText_ = true;
  bool sortFlip_ = true;
  QTableView *reportList_ = nullptr;
  QMenu *listMenu_ = nullptr;
};
