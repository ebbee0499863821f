#pragma once
// Print style screens: the style list "打印配置", the style edit dialog
// "编辑样式" and the blank receipt dialog "打印空白单据".
#include <QDialog>

#include "printing/printstyles.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class PrintStyleListDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PrintStyleListDialog(QWidget *parent = nullptr);
  void reload();
  // The current row's style; nullptr while the list is empty.
  const StyleRow *current() const;

  void designStyle();          // 编辑打印样式
  void addStyle();             // 新增样式
  void editStyle();            // 修改抬头
  void importStyle();          // 导入收据
  void exportStyle();          // 导出样式
  void restoreDefaultStyle();  // 恢复默认样式
  void deleteStyle();          // 删除样式

 private:
  QTableWidget *grid_ = nullptr;
  QList<StyleRow> rows_;
};

class PrintStyleEditDialog : public QDialog {
  Q_OBJECT
 public:
  // New mode when row is nullptr (importPath: the chosen file of an import).
  PrintStyleEditDialog(const StyleRow *row, const QString &importPath, QWidget *parent = nullptr);
  void save();                  // 保存(&S)
  void printCalibrationPage();  // 打印校准页

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  // The typed offset; false (after telling the user) when it is not valid.
  bool typedOffset(QPointF *mm);
  bool modify_;
  StyleRow row_;
  QString importPath_;
  QComboBox *type_ = nullptr;
  QLineEdit *name_ = nullptr, *title_ = nullptr, *file_ = nullptr;
  QCheckBox *default_ = nullptr;
  QComboBox *printer_ = nullptr;
  QLineEdit *offsetX_ = nullptr, *offsetY_ = nullptr;
};

class BlankReceiptPrintDialog : public QDialog {
  Q_OBJECT
 public:
  explicit BlankReceiptPrintDialog(QWidget *parent = nullptr);
  void print();  // 打印(&P)

 private:
  QComboBox *styles_ = nullptr;
  QLineEdit *copies_ = nullptr;
};
