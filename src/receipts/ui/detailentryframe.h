#pragma once
// DetailEntryFrame: receipt entry with a grid of room lines.
#include <QPointer>
#include <QStringList>

#include "receipts/ui/entryframebase.h"

class QMenu;
class QTableWidget;
class LineCellDelegate;

class DetailEntryFrame : public EntryFrameBase {
  Q_OBJECT
 public:
  explicit DetailEntryFrame(QWidget *parent = nullptr);

  void ResetReceipt() override;
  Receipt Collect() const override;
  void FocusFirstField() override;

  // Grid access by column identity (default caption); line 0 is the first.
  int LineCount() const;
  int ColumnOf(const QString &identity) const { return colIds_.indexOf(identity); }
  QString Cell(int line, const QString &identity) const;
  void SetCell(int line, const QString &identity, const QString &text);
  // Selects a cell as a click would: places and focuses the column's box.
  void SelectCell(int line, const QString &identity);
  int CurrentLine() const { return curRow_; }
  QString CurrentColumn() const { return colIds_.value(curCol_); }
  double RoomsTotal() const { return roomsTotal_; }

  void RecalcLine(int line, const QString &identity);
  void RecalcTotals() override;
  void DaysToQty(int line);
  void PickRoom();
  void ClearCurrentLine();

 protected:
  ReceiptCheck Check(const Receipt &r, int *lineCount) const override;
  void fillFromStored(const Receipt &r, bool copy) override;
  void focusCheck(const ReceiptCheck &c) override;
  bool enterIn(QWidget *w) override;
  bool keyIn(QWidget *w, QKeyEvent *k) override;
  void afterCustomerPicked(bool emptyList) override;
  void leftField(QWidget *w) override;
  void loadLineLists(const QStringList &units, const QStringList &remarks) override;
  QWidget *goodsBox() const override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  QWidget *lineGrid = nullptr;
  DropBox *roomBox = nullptr;
  DropBox *checkInBox = nullptr;
  DropBox *checkOutBox = nullptr;
  NameBox *unitBox = nullptr;

  QTableWidget *grid() const;
  void buildColumns();
  // Adds empty lines (with their line numbers) until the grid has `lines`.
  void growLines(int lines);
  void selectCellAt(int row, int col);
  void onCurrentCellChanged(int row, int col);
  void moveNextCell();
  void movePreviousCell();
  int lastShownColumn() const;
  // Out of the grid into the footer's first field.
  void leaveLines();
  void searchRooms(bool toggle);
  void placeGoodsList();
  void layoutHeader();
  void pickDateTime(DropBox *box, int kind);
  QComboBox *boxForColumn(const QString &identity) const;

  QStringList colIds_;  // identity of each grid column
  int curRow_ = 0;
  int curCol_ = 1;
  int boxRow_ = 0;  // line the boxes were placed on
  bool selecting_ = false;
  double roomsTotal_ = 0;
  LineCellDelegate *delegate_ = nullptr;
  QList<QPair<QLabel *, QWidget *>> headerFields_;
  NameBox *lineRemarkBox_ = nullptr;
  QWidget *headerPanel_ = nullptr;
  QWidget *footerPanel_ = nullptr;
  QMenu *lineMenu_ = nullptr;
};
