#pragma once
// "系统设置": the function switches (xt_accountset) and the numbering rules
// (xt_billconfig). Every edit is written at once inside one transaction that
// lasts from opening to Save; Exit, Esc and the close box discard them all.
#include <QDialog>
#include <functional>
#include <memory>

#include "receipts/billconfigrules.h"

class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QModelIndex;
class Transaction;
class SettingsGridDelegate;

// The input box of the ellipsis button: true with the answer in *value when
// the user confirmed. Replaceable so tests can answer it.
using InputBoxFn = std::function<bool(QWidget *parent, const QString &title, const QString &prompt, QString *value)>;

class SystemSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // Columns of the switches grid ("DBGridEh2").
  enum SwitchColumn { ColName, ColCfgvalues, ColRemark, SwitchColumnCount };
  // Columns of the numbering grid ("DBGridEh6").
  enum RuleColumn {
    ColBilltype,
    ColBillmark,
    ColCodetype,
    ColSeparator,
    ColStartno,
    ColByNotype,
    ColByDateseparator,
    ColExample,
    RuleColumnCount
  };

  explicit SystemSettingsDialog(QWidget *parent = nullptr);
  ~SystemSettingsDialog() override;

  // True after Save committed the edits.
  bool saved() const { return saved_; }
  void showRulesTab();

  static InputBoxFn SetInputBox(InputBoxFn fn);

 public slots:
  void done(int result) override;

 private slots:
  void save();
  void switchChanged(QTableWidgetItem *item);
  void ruleChanged(QTableWidgetItem *item);
  void switchDoubleClicked(const QModelIndex &index);
  void ruleDoubleClicked(const QModelIndex &index);

 private:
  void buildUi();
  static void editWhenIdle(QTableWidget *grid, const QModelIndex &index);
  bool beginEditing();
  void loadSwitches();
  void loadRules();
  void postSwitch(int row);
  void postRule(int row);
  void showRule(int row, const BillRuleRow &rule);
  BillRuleRow ruleAt(int row) const;
  QString askValue();

  QTabWidget *tabs_ = nullptr;
  QWidget *switchesTab_ = nullptr;
  QWidget *rulesTab_ = nullptr;
  QTableWidget *switchGrid_ = nullptr;
  QTableWidget *ruleGrid_ = nullptr;
  SettingsGridDelegate *switchDelegate_ = nullptr;
  SettingsGridDelegate *ruleDelegate_ = nullptr;
  QPushButton *saveButton_ = nullptr;
  QPushButton *exitButton_ = nullptr;
  std::unique_ptr<Transaction> transaction_;
  bool saved_ = false;
  bool filling_ = false;
};
