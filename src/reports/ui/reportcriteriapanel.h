#pragma once
// The criteria panel the summary and detail reports share: ticked criteria
// over the receipt header and its lines, "全选", "全清" and "查询".
#include <QList>
#include <QWidget>

#include "reports/reportcriteria.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class FillOnceComboBox;

class ReportCriteriaPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ReportCriteriaPanel(QWidget *parent = nullptr);

  ReportCriteria Criteria() const;
  void TickAll(bool ticked);
  // Room for a window's own controls between the criteria and the buttons.
  QVBoxLayout *ExtraLayout() const { return extra_; }

  QList<QCheckBox *> CheckBoxes;  // in criteria order
  QDateEdit *DateTimePicker1, *DateTimePicker2, *DateTimePicker3, *DateTimePicker4, *DateTimePicker5,
      *DateTimePicker6;
  QLineEdit *Edit2;
  FillOnceComboBox *Edit1, *BoxKDR, *BoxZG, *BoxKJ, *BoxSKR, *BoxSKFS, *BoxGoods;
  QPushButton *BtnQuery;

 signals:
  void QueryClicked();

 private:
  QVBoxLayout *extra_;
};
