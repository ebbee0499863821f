/*
 * Declares the system-log list window built on ListWindow. Its public load, filter, delete and
 * export methods are the same ones its widgets and menu call.
 */
#pragma once
// "系统日志": every operation-log line with range and keyword filters, ticks,
// delete and export.
#include "admin/syslog.h"
#include "widgets/listwindow.h"

class CheckableListView;
class QComboBox;
class QLineEdit;
class SysLogModel;

class SystemLogWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit SystemLogWindow(QWidget *parent = nullptr);
  SysLogModel *Model() const { return model_; }

  void loadToday();
  void applyRange();
  void search();  // 查询
  void LoadList();
  void DeleteLines();                             // 删除
  void ExportList();                              // 导出Excel
  int CurrentRow() const { return currentRow_; }  // 1-based, 0 for none

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QComboBox *rangeBox = nullptr;     // 查询范围
  QLineEdit *keywordEdit = nullptr;  // 关键词
  CheckableListView *logView = nullptr;
  SysLogRange Range() const;
  void SetCondition(const SqlCondition &condition);
  void SelectRow(int row);
  void UpdatePanels();
  void SortByColumn(int column);

  SysLogModel *model_ = nullptr;
  // The last filter; LoadList reloads it, so 刷新 repeats the last query.
  SqlCondition condition_;
  int currentRow_ = 0;
  bool shown_ = false;
  // -1 means unsorted, so the first click on any column starts ascending.
  int sortColumn_ = -1;
  bool sortAscending_ = false;
};
