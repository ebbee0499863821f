#pragma once
// Small widgets of the entry frames: boxes whose drop-down arrow runs the
// frame's own action (quick-search list, date-time picker) instead of a
// combo list, the drop-down result lists, and the line grid's cell editor.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVariantMap>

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

// A read-only result list shown under a quick-search box.
class PickList : public QTableWidget {
  Q_OBJECT
 public:
  struct Column {
    QString field;
    QString caption;
    int width;
  };
  PickList(const QString &name, const QList<Column> &columns, QWidget *parent);
  void setRows(const QList<QVariantMap> &rows);
  bool isEmptyList() const { return rows_.isEmpty(); }
  // The selected row, or an empty map.
  QVariantMap selectedRow() const;
  void moveSelection(int delta);

 signals:
  void picked();

 protected:
  void keyPressEvent(QKeyEvent *e) override;

 private:
  QList<Column> columns_;
  QList<QVariantMap> rows_;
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
