#pragma once
// The data a report is filled from: small in-memory tables of named fields,
// addressed from templates as [<data set>."<field>"].
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace report {

inline constexpr const char *kHeaderDataSet = "frxDBDataset1";  // receipt header, one row
inline constexpr const char *kLineDataSet = "frxDBDataset2";    // receipt lines

class DataSet {
 public:
  DataSet() = default;
  DataSet(const QString &name, const QStringList &fields) : name_(name), fields_(fields) {}

  QString name() const { return name_; }
  const QStringList &fields() const { return fields_; }
  int rowCount() const { return rows_.size(); }
  // Appends a row; missing values are filled with empty ones, extra ones dropped.
  void addRow(QVariantList values);
  // Field index by name (exact, then ignoring case), -1 when unknown.
  int fieldIndex(const QString &field) const;
  QVariant value(int row, int field) const;
  void clearRows() { rows_.clear(); }

 private:
  QString name_;
  QStringList fields_;
  QList<QVariantList> rows_;
};

}  // namespace report
