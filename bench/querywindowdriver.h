#pragma once
// Drives the receipt query window as an operator would, for the query
// benchmarks: each step ends with the lists painted, so the first screen of
// cells is read.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "reports/querycondition.h"
#include "reports/ui/receiptquerywindow.h"
#include "support/controlnamed.h"

namespace bench {

inline void paint(ReceiptQueryWindow &form) {
  ControlNamed<QTableView>(&form, "ListView1")->viewport()->repaint();
  ControlNamed<QTableView>(&form, "ListView2")->viewport()->repaint();
}

inline void chooseRange(ReceiptQueryWindow &form, QueryRange range) {
  ControlNamed<QComboBox>(&form, "ComboBox2")->setCurrentIndex(int(range));
  emit ControlNamed<QComboBox>(&form, "ComboBox2")->activated(int(range));
  paint(form);
}

inline void searchCustomer(ReceiptQueryWindow &form, const QString &text) {
  ControlNamed<QComboBox>(&form, "ComboBox1")->setCurrentIndex(3);  // 按客户名称查询
  ControlNamed<QLineEdit>(&form, "Edit1")->setText(text);
  form.findChild<QPushButton *>(QStringLiteral("SpeedButton3"))->click();
  paint(form);
}

}  // namespace bench
