#pragma once
// Small widgets of the entry frames: boxes whose drop-down arrow runs the
// frame's own action (quick-search list, date-time picker) instead of a
// combo list, the drop-down result lists, and the line grid's cell editor.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariantMap>
#include <functional>

class PickRowsModel;

// An editable box with a drop-down arrow that asks the frame to act.
class DropBox : public QComboBox {
  Q_OBJECT
 public:
  explicit DropBox(const QString &name, QWidget *parent = nullptr);
  void showPopup() override { emit dropDown(); }
  void hidePopup() override {}
  QString text() const { return currentText(); }
  void setText(const QString &t);

 signals:
  void dropDown();
};

// An editable drop-down list of names (supervisors, units, remarks …).
class NameBox : public QComboBox {
  Q_OBJECT
 public:
  explicit NameBox(const QString &name, QWidget *parent = nullptr);
  QString text() const { return currentText(); }
  void setText(const QString &t) { setEditText(t); }
  void setNames(const QStringList &names);
};

// A read-only result list shown under a quick-search box. Long results are
// read a page at a time: the first page when the list is filled, the next
// ones as the user scrolls or moves the selection past the last row read.
class PickList : public QTableView {
  Q_OBJECT
 public:
  struct Column {
    QString field;
    QString caption;
    int width;
  };
  // Reads up to `limit` rows from `offset` on.
  using PageReader = std::function<QList<QVariantMap>(int offset, int limit)>;

  PickList(const QString &name, const QList<Column> &columns, QWidget *parent);
  void setRows(const QList<QVariantMap> &rows);
  // Fills the list from `reader`, `pageSize` rows at a time.
  void setPages(const PageReader &reader, int pageSize);
  bool isEmptyList() const;
  // Rows read so far.
  int rowCount() const;
  int currentRow() const;
  // The selected row, or an empty map.
  QVariantMap selectedRow() const;
  void moveSelection(int delta);

 signals:
  void picked();

 protected:
  void keyPressEvent(QKeyEvent *e) override;

 private:
  void selectAt(int row);
  PickRowsModel *model_;
};

// Cell editor of the quantity, price and charge columns: typing writes
// through to the cell at once, and Enter asks the frame to move on.
class LineCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  bool eventFilter(QObject *editor, QEvent *event) override;
  // Shows `text` in the open editor of that cell, if there is one.
  void updateEditor(int row, int column, const QString &text) const;

 signals:
  void cellTyped(int row, int column, const QString &text) const;
  void enterPressed() const;

 private:
  mutable QPointer<QLineEdit> editor_;
  mutable int row_ = -1;
  mutable int column_ = -1;
};
