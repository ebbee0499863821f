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

class TForm_PR_PrintConfig : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_PR_PrintConfig(QWidget *parent = nullptr);
  void reload();
  // The current row's style; nullptr while the list is empty.
  const StyleRow *current() const;

  void BitBtn1Click();   // 编辑打印样式
  void BitBtn2Click();   // 新增样式
  void BitBtn8Click();   // 修改抬头
  void BitBtn11Click();  // 导入收据
  void BitBtn4Click();   // 导出样式
  void BitBtn9Click();   // 恢复默认样式
  void BitBtn7Click();   // 删除样式

 private:
  QTableWidget *grid_ = nullptr;
  QList<StyleRow> rows_;
};

class TForm_PR_PrintConfig_Edit1 : public QDialog {
  Q_OBJECT
 public:
  // New mode when row is nullptr (importPath: the chosen file of an import).
  TForm_PR_PrintConfig_Edit1(const StyleRow *row, const QString &importPath, QWidget *parent = nullptr);
  void BitBtn2Click();  // 保存(&S)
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

class TForm_SS_PrintNullBill : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SS_PrintNullBill(QWidget *parent = nullptr);
  void BitBtn2Click();  // 打印(&P)

 private:
  QComboBox *styles_ = nullptr;
  QLineEdit *copies_ = nullptr;
};
