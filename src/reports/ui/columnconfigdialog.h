#pragma once
// The column configuration window "表格列配置": one row per column of a grid,
// its built-in caption read-only beside the caption, width and order the user
// may change ("-1" as width hides a column). "保存" checks and stores every
// row, "恢复默认" returns the grid to its installed columns.
#include <QDialog>
#include <QList>
#include <QString>

#include "data/gridconfig.h"

class QTableWidget;
class QPushButton;

class ColumnConfigDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ColumnConfigDialog(QWidget *parent = nullptr);

  // Set by the caller before showing.
  void SetGridName(const QString &gridName) { gridName_ = gridName; }
  void SetTitlePrefix(const QString &prefix) { titlePrefix_ = prefix; }
  // True once the rows were saved or restored.
  bool Changed() const { return changed_; }

  // Caption and rows; run when the window is shown.
  void FormShow();

  // Creates the window, shows it modally and frees it; returns Changed().
  static bool Execute(QWidget *parent, const QString &gridName, const QString &titlePrefix);

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void LoadGrid();
  QList<GridColumnEdit> Edits() const;
  void Save();
  void RestoreDefaults();

  QString gridName_;
  QString titlePrefix_;
  bool changed_ = false;
  bool shown_ = false;
  QTableWidget *columnTable_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  QPushButton *restoreButton_ = nullptr;
  QPushButton *closeButton_ = nullptr;
};
