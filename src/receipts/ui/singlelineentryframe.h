/*
 * Declares the single-line entry frame. It overrides the base hooks for reset, collect, check,
 * focus, totals, list loading and placement, and it keeps the room line's widgets private, so
 * callers reach the line only through Collect, DaysToQty and PickRoom.
 */
#pragma once
// SingleLineEntryFrame: receipt entry laid out like a paper receipt,
// with exactly one room line in its fields.
#include "receipts/ui/entryframebase.h"

class SingleLineEntryFrame : public EntryFrameBase {
  Q_OBJECT
 public:
  explicit SingleLineEntryFrame(QWidget *parent = nullptr);

  void ResetReceipt() override;
  Receipt Collect() const override;
  void FocusFirstField() override;
  void RecalcTotals() override;
  void DaysToQty();
  void PickRoom();

 protected:
  ReceiptCheck Check(const Receipt &r, int *lineCount) const override;
  void fillFromStored(const Receipt &r, bool copy) override;
  bool enterIn(QWidget *w) override;
  void afterCustomerPicked(bool emptyList) override;
  void leftField(QWidget *w) override;
  void loadLineLists(const QStringList &units, const QStringList &remarks) override;
  QWidget *goodsBox() const override;
  void placeChargeList() override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  // These are the room line's own inputs; the receipt-wide fields live in EntryFrameBase.
  DropBox *roomBox = nullptr;
  DropBox *checkInBox = nullptr;
  DropBox *checkOutBox = nullptr;
  QLineEdit *qtyEdit = nullptr;
  NameBox *unitBox = nullptr;
  QLineEdit *priceEdit = nullptr;

  void searchRooms(bool toggle);
  void pickDateTime(DropBox *box, int kind);

  QWidget *formPanel_ = nullptr;
  QLabel *titleLabel_ = nullptr;
  QLabel *copiesLabel_ = nullptr;
};
