/*
 * Declares an EntryFrameBase subclass that overrides the base's reset, collect, check, focus and
 * totals hooks and adds DaysToQty and PickRoom. TForm_SS_Sale creates one, prepares it with
 * SetMode, LoadLists and ResetReceipt, and shows it in place of its detail frame when the stored
 * switch asks for it.
 */
#pragma once
// TFrame_SS_Sale_HideDetail1: receipt entry laid out like a paper receipt,
// with exactly one room line in its fields.
#include "receipts/ui/entryframebase.h"

class TFrame_SS_Sale_HideDetail1 : public EntryFrameBase {
  Q_OBJECT
 public:
  explicit TFrame_SS_Sale_HideDetail1(QWidget *parent = nullptr);

  void ResetReceipt() override;
  Receipt Collect() const override;
  void FocusFirstField() override;
  void RecalcTotals() override;
  void DaysToQty();
  void PickRoom();

  // The widget pointers are public under their design names, and each starts null.
  QWidget *Panel1 = nullptr;
  QLabel *LB_Title = nullptr;
  QLabel *Label11 = nullptr;
  DropBox *BoxGoods = nullptr;
  DropBox *BoxInDate = nullptr;
  DropBox *BoxOutDate = nullptr;
  QLineEdit *Edit5 = nullptr;
  NameBox *BoxUnit = nullptr;
  QLineEdit *Edit6 = nullptr;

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
  void searchRooms(bool toggle);
  void pickDateTime(DropBox *box, int kind);
};
