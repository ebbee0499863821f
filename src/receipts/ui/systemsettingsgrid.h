#pragma once
// Cell editing of the two grids of the system-settings screen: pick lists,
// the value editor with its ellipsis button, column sizes, and the colours
// (every second row light yellow in editable columns and grey in read-only
// ones, the selected editable cell aqua).
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class QLineEdit;
class QTableWidget;
class QToolButton;

// A line editor with an ellipsis button beside it.
class EllipsisEditor : public QWidget {
  Q_OBJECT
 public:
  explicit EllipsisEditor(QWidget *parent);
  QLineEdit *edit() const { return edit_; }
  QToolButton *button() const { return button_; }
 signals:
  void ellipsisClicked();

 private:
  QLineEdit *edit_;
  QToolButton *button_;
};

class SettingsGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SettingsGridDelegate(QObject *parent);
  void setEditableColumns(const QSet<int> &columns) { editable_ = columns; }
  void setPickList(int column, const QStringList &items) { pickLists_.insert(column, items); }
  void setMaxLength(int column, int length) { maxLengths_.insert(column, length); }
  // The column whose editor has the ellipsis button, and what the button asks:
  // returns the new value, or empty text to keep the old one.
  void setEllipsis(int column, std::function<QString()> ask) {
    ellipsisColumn_ = column;
    ask_ = std::move(ask);
  }
  bool isEditableColumn(int column) const { return editable_.contains(column); }
  bool hasOpenEditor() const { return !openEditor_.isNull(); }
  // Hands an open editor's text to the grid and closes it.
  void commitOpenEditor();

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
  void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

 private:
  QSet<int> editable_;
  QHash<int, QStringList> pickLists_;
  QHash<int, int> maxLengths_;
  int ellipsisColumn_ = -1;
  std::function<QString()> ask_;
  mutable QPointer<QWidget> openEditor_;
};

// Colours of a grid row by the rule above (record numbers count from 1).
void PaintGridRow(QTableWidget *grid, int row, const SettingsGridDelegate *delegate);
