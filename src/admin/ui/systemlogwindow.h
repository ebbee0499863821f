#pragma once
// "系统日志": every operation-log line with range and keyword filters, ticks,
// delete and export.
#include <QWidget>

#include "admin/syslog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class SysLogModel;

class SystemLogWindow : public QWidget {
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
  QString PanelText(int panel) const;

 protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QComboBox *rangeBox = nullptr;     // 查询范围
  QLineEdit *keywordEdit = nullptr;  // 关键词
  QTableView *logView = nullptr;
  QMenu *contextMenu = nullptr;
  SysLogRange Range() const;
  void SetCondition(const SqlCondition &condition);
  void SelectRow(int row);
  void UpdatePanels();
  void OnTickToggled(int row, bool ticked);
  void SortByColumn(int column);

  SysLogModel *model_ = nullptr;
  QLabel *panels_[3] = {};
  SqlCondition condition_;
  int currentRow_ = 0;
  bool shown_ = false;
  bool applyingTicks_ = false;
  int sortColumn_ = -1;
  bool sortAscending_ = false;
};
