/*
 * Declares the small-list window and its two-field record dialog, both driven by a SmallListKind
 * that gives names and captions and selects the data loaded and saved. The window owns ListView1
 * and passes it to the dialog, which edits its rows in place. The named subclasses only fix the
 * kind.
 */
#pragma once
// The modal lists of charge units (收费单位), payment methods (收款方式) and
// receipt remarks (收据备注) with their two-field dialogs. One pattern,
// parameterised by SmallListKind; the named classes only pick the kind.
#include <QDialog>

#include "masterdata/smalllist.h"
#include "masterdata/ui/smalllisteditbase.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class SmallListSorter;

class TForm_AA_SmallList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AA_SmallList(const SmallListKind &kind, QWidget *parent = nullptr);
  // Held by reference, so the kind must outlive the window.
  const SmallListKind &Kind;

  QToolButton *SpBtAdd;
  QToolButton *SpBtEdit;
  QToolButton *SpBtDelete;
  QToolButton *SpBtClose;
  // Each row keeps its record key in kRowKeyRole on column 0.
  QTreeWidget *ListView1;
  QMenu *PopupMenu1;
  QAction *N6;  // 刷新
  QAction *N4;  // 全部删除
  QAction *N8;  // 导出Excel
  // Re-sorts ListView1 on header clicks and is owned by the list view.
  SmallListSorter *Sorter;

  void Reload();
  void OpenEditor(bool changeMode);
  void DeleteSelected();
  void DeleteAll();
  void ExportList();

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  // Set on the first show, so Reload runs by itself only once.
  bool loaded_ = false;
};

class TForm_AA_SmallList_Edit1 : public SmallListEditBase {
  Q_OBJECT
 public:
  TForm_AA_SmallList_Edit1(const SmallListKind &kind, QTreeWidget *list, bool changeMode, QWidget *parent = nullptr);
  // Also held by reference, like the window's kind.
  const SmallListKind &Kind;

  QLabel *Label4;
  QLineEdit *Edit1;  // name
  QLabel *Label1;
  QLineEdit *Edit2;  // mnemonic code

 protected:
  void LoadFrom(QTreeWidgetItem *row) override;
  bool IsChanged() const override;
  bool SaveRow(bool changeMode, QTreeWidgetItem *row) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // The row as loaded, key included; it is the baseline for IsChanged and the record a change save
  // targets.
  SmallListRow old_;
};

// Each named class only passes its kind to the shared base.
class TForm_AA_Unit : public TForm_AA_SmallList {
  Q_OBJECT
 public:
  explicit TForm_AA_Unit(QWidget *parent = nullptr) : TForm_AA_SmallList(UnitKind(), parent) {}
};
class TForm_AA_Chargetype : public TForm_AA_SmallList {
  Q_OBJECT
 public:
  explicit TForm_AA_Chargetype(QWidget *parent = nullptr) : TForm_AA_SmallList(ChargetypeKind(), parent) {}
};
class TForm_AA_Remark : public TForm_AA_SmallList {
  Q_OBJECT
 public:
  explicit TForm_AA_Remark(QWidget *parent = nullptr) : TForm_AA_SmallList(RemarkKind(), parent) {}
};

// The named dialogs likewise only fix the kind.
class TForm_AA_Unit_Edit1 : public TForm_AA_SmallList_Edit1 {
  Q_OBJECT
 public:
  TForm_AA_Unit_Edit1(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr)
      : TForm_AA_SmallList_Edit1(UnitKind(), list, changeMode, parent) {}
};
class TForm_AA_Chargetype_Edit1 : public TForm_AA_SmallList_Edit1 {
  Q_OBJECT
 public:
  TForm_AA_Chargetype_Edit1(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr)
      : TForm_AA_SmallList_Edit1(ChargetypeKind(), list, changeMode, parent) {}
};
class TForm_AA_Remark_Edit1 : public TForm_AA_SmallList_Edit1 {
  Q_OBJECT
 public:
  TForm_AA_Remark_Edit1(QTreeWidget *list, bool changeMode, QWidget *parent = nullptr)
      : TForm_AA_SmallList_Edit1(RemarkKind(), list, changeMode, parent) {}
};
