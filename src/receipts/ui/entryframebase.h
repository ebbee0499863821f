#pragma once
// What the two receipt-entry frames share: the number, date and operator,
// the customer and staff fields, the footer amounts, the quick searches of
// customers and payment methods, the bottom bar, and the save, print and
// new-receipt commands. The detail frame adds the line grid, the no-detail
// frame its single room line.
#include <QMap>
#include <QWidget>
#include <functional>

#include "receipts/receipt.h"
#include "receipts/receiptcheck.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class DropBox;
class NameBox;
class PickList;

// Where a frame tells the operator which receipt a save stored (the main
// window's status bar, no box to click away). Returns the previous one;
// nothing is told until one is set.
using StoredReceiptNotice = std::function<void(const QString &text)>;
StoredReceiptNotice SetStoredReceiptNotice(StoredReceiptNotice notice);

class EntryFrameBase : public QWidget {
  Q_OBJECT
 public:
  ~EntryFrameBase() override;

  // Host preparation, in this order: SetMode, LoadLists, ResetReceipt, SetReady.
  void SetMode(bool modify, qint64 saleId);
  bool Modify() const { return modify_; }
  qint64 SaleId() const { return saleId_; }
  QString BillNumber() const { return billNumber_; }
  void SetReady(bool ready) { ready_ = ready; }
  bool Ready() const { return ready_; }
  // Set after a successful save in modify mode.
  bool Saved() const { return saved_; }

  void LoadLists();
  virtual void ResetReceipt() = 0;
  void CopyReceipt(qint64 saleId);
  bool SaveReceipt();
  void PrintPreview();
  void NewReceipt();

  // The receipt as the fields show it now.
  virtual Receipt Collect() const = 0;
  // True while a receipt that can still be saved differs from how it was
  // prepared or loaded.
  bool IsChanged() const;
  // Asks "当前数据已更改，是否保存？" when there are unsaved changes; false
  // when the user cancels or the save fails.
  bool ConfirmLeave();
  bool SaveEnabled() const;
  QLineEdit *BillCodeEdit() const { return billCodeEdit; }
  // An unsaved new receipt whose number another receipt took meanwhile gets
  // the next free number (not counted as an edit).
  void RenumberIfTaken();
  // The first field of the frame, caret at the end.
  virtual void FocusFirstField() = 0;

 signals:
  // Modify mode: saved or cancelled, the host window closes.
  void closeHost();

 protected:
  explicit EntryFrameBase(int billType, QWidget *parent);

  bool eventFilter(QObject *watched, QEvent *event) override;

  // Called by the subclasses once every control exists.
  void wireCommon();
  QLabel *addLabel(const QString &defaultCaption, QWidget *parent, bool red = false);
  void captionLabels();
  void applySwitchColours();
  void applyModeToBar();
  void showCommon(const Receipt &r);
  void collectCommon(Receipt *r) const;
  void resetCommonNew();
  void takeSnapshot();
  void focusEnd(QWidget *w);
  // Focus as Enter and Tab move it: an amount field with its text selected,
  // so typing replaces the "0"; any other field with the caret at the end.
  void focusField(QWidget *w);
  void setSelectOnEntry(const QList<QLineEdit *> &fields) { selectOnEntry_ = fields; }

  virtual ReceiptCheck Check(const Receipt &r, int *lineCount) const = 0;
  virtual void RecalcTotals() = 0;
  virtual void fillFromStored(const Receipt &r, bool copy) = 0;
  virtual void focusCheck(const ReceiptCheck &c);
  // Enter in `w`: true when the subclass handled it.
  virtual bool enterIn(QWidget *w) {
    Q_UNUSED(w);
    return false;
  }
  // Any other key in `w` before the frame's own handling (Tab in the line
  // grid, Ctrl+Enter): true when the subclass handled it.
  virtual bool keyIn(QWidget *w, QKeyEvent *k) {
    Q_UNUSED(w);
    Q_UNUSED(k);
    return false;
  }
  virtual void afterCustomerPicked(bool emptyList) = 0;
  virtual void placeChargeList();
  virtual void loadLineLists(const QStringList &units, const QStringList &remarks) = 0;
  // The room box whose list is roomList.
  virtual QWidget *goodsBox() const = 0;
  virtual void leftField(QWidget *w) { Q_UNUSED(w); }
  void moveFocusOn(QWidget *from);
  void setEnterChain(const QList<QWidget *> &chain) { enterChain_ = chain; }
  QWidget *controlOf(QObject *o) const;
  void placeUnder(PickList *list, QWidget *box);

  void searchCustomers(bool toggle);
  void searchChargeTypes(bool toggle);
  void pickCustomer();
  void pickChargeType();
  void receivedChanged();
  void amountLeft(QLineEdit *e, const QString &resetTo);
  // What leaving the control `c` of this frame does.
  void fieldLeft(QWidget *c);

  int billType_;
  bool modify_ = false;
  qint64 saleId_ = 0;
  QString billNumber_;
  bool ready_ = false;
  bool saved_ = false;
  bool payeeIsOperator_ = false;
  Receipt snapshot_;
  QList<QWidget *> enterChain_;
  QList<QLineEdit *> selectOnEntry_;
  QMap<QString, QLabel *> labels_;  // default caption → label of header and footer
  // Controls only the frames themselves use.
  QLineEdit *idCardEdit_ = nullptr;  // "Edit4" (detail) / "Edit3" (no-detail)
  NameBox *accountantBox_ = nullptr;
  QLabel *hintLabel_ = nullptr;
  QLabel *printStyleLabel_ = nullptr;
  QToolButton *reloadListsButton_ = nullptr;
  PickList *paymentMethodList_ = nullptr;
  QWidget *bottomBar_ = nullptr;  // "Panel8"

 protected:
  // Controls; their objectNames are the screen's own names (tests and
  // templates find them by those).
  QLabel *modeTitleLabel = nullptr;
  QDateEdit *billDateEdit = nullptr;
  QLineEdit *billCodeEdit = nullptr;
  QLineEdit *operatorEdit = nullptr;
  DropBox *customerBox = nullptr;
  QLineEdit *contactEdit = nullptr;
  QLineEdit *phoneEdit = nullptr;
  QLineEdit *addressEdit = nullptr;
  NameBox *supervisorBox = nullptr;
  NameBox *payeeBox = nullptr;
  DropBox *paymentMethodBox = nullptr;
  NameBox *remarkBox = nullptr;
  QLineEdit *otherChargesEdit = nullptr;  // "Edit6" / "Edit13"
  QLineEdit *depositEdit = nullptr;
  QLineEdit *discountEdit = nullptr;
  QLineEdit *receivableEdit = nullptr;  // "Edit3" / "Edit4"
  QLineEdit *receivedEdit = nullptr;
  QLineEdit *capitalsEdit = nullptr;  // "Edit5" / "Edit10"
  QComboBox *printStyleBox = nullptr;
  QCheckBox *previewAfterSaveCheck = nullptr;
  QPushButton *newButton = nullptr;
  QPushButton *saveButton = nullptr;
  QPushButton *previewButton = nullptr;
  QPushButton *cancelButton = nullptr;
  PickList *customerList = nullptr;
  PickList *roomList = nullptr;
};
