/*
 * Declares the list dialog and its edit dialog for one SmallListKind, plus subclasses that only
 * pass a fixed kind to the base constructors. The window owns the QTreeWidget that it lends to
 * each edit dialog it opens.
 */
#pragma once
// The modal lists of charge units (收费单位), payment methods (收款方式) and
// receipt remarks (收据备注) with their two-field dialogs. One pattern,
// parameterised by SmallListKind; the named classes only pick the kind.
#include <QDialog>

#include "masterdata/smalllist.h"
#include "masterdata/ui/smalllisteditbase.h"

class QLineEdit;
class QTreeWidget;
class SmallListSorter;

class SmallListWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SmallListWindow(const SmallListKind &kind, QWidget *parent = nullptr);
  // Held by reference, so the kind passed in must outlive the window.
  const SmallListKind &Kind;

  SmallListSorter *Sorter;

  void Reload();
  void OpenEditor(bool changeMode);
  void DeleteSelected();
  void DeleteAll();
  void ExportList();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  // Set on the first show so Reload runs automatically only once.
  bool loaded_ = false;
  QTreeWidget *listView_;
};

class SmallListEditDialog : public SmallListEditBase {
  Q_OBJECT
 public:
  SmallListEditDialog(const SmallListKind &kind, QTreeWidget *list, bool changeMode, QWidget *parent = nullptr);
  // Held by reference like the window's Kind, so the referenced kind must outlive the dialog.
  const SmallListKind &Kind;

 protected:
  void LoadFrom(QTreeWidgetItem *row) override;
  bool IsChanged() const override;
  bool SaveRow(bool changeMode, QTreeWidgetItem *row) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // The row as loaded by LoadFrom; IsChanged compares against it, and a change-mode save sends it,
  // key included, to the store.
  SmallListRow old_;
  QLineEdit *nameEdit_;
  QLineEdit *nameCodeEdit_;
};

// Each list subclass differs only in the kind it passes: UnitKind, ChargetypeKind or RemarkKind.
class UnitListWindow : public SmallListWindow {
  Q_OBJECT
 public:
  explicit UnitListWindow(QWidget *parent = nullptr) : SmallListWindow(UnitKind(), parent) {}
};
class PaymentMethodListWindow : public SmallListWindow {
  Q_OBJECT
 public:
  explicit PaymentMethodListWindow(QWidget *parent = nullptr) : SmallListWindow(ChargetypeKind(), parent) {}
};
class RemarkListWindow : public SmallListWindow {
  Q_OBJECT
 public:
  explicit RemarkListWindow(QWidget *parent = nullptr) : SmallListWindow(RemarkKind(), parent) {}
};

// Each edit subclass passes the same kind as its list window, so captions and store calls match.
class UnitEditDialog : public SmallListEditDialog {
  Q_OBJECT
 public:
  UnitEditDialog(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr)
      : SmallListEditDialog(UnitKind(), list, changeMode, parent) {}
};
class PaymentMethodEditDialog : public SmallListEditDialog {
  Q_OBJECT
 public:
  PaymentMethodEditDialog(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr)
      : SmallListEditDialog(ChargetypeKind(), list, changeMode, parent) {}
};
class RemarkEditDialog : public SmallListEditDialog {
  Q_OBJECT
 public:
  RemarkEditDialog(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr)
      : SmallListEditDialog(RemarkKind(), list, changeMode, parent) {}
};
