#include "reports/detailreportmodel.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/systemsettings.h"
#include "data/database.h"
#include "data/keyreader.h"
#include "data/readerror.h"
#include "data/sqldialect.h"
#include "reports/detailreport.h"

namespace {

// The report order, made total by the line key so pages never overlap.
const QString kReportOrder = QStringLiteral("b.billcode,a.tablecode,a.saledetailid");
// Pages kept before the cache starts over.
constexpr int kCachedPages = 8;

bool execBound(QSqlQuery &q, const QString &sql, const QVariantList &binds) {
  q.setForwardOnly(true);
  if (!q.prepare(sql)) return false;
  for (const QVariant &v : binds) q.addBindValue(v);
  return q.exec();
}

}  // namespace

DetailReportModel::DetailReportModel(QObject *parent, int pageRows)
    : ReportViewModel(parent), pageRows_(qMax(1, pageRows)) {}

bool DetailReportModel::Load(const SqlCondition &condition) {
  return Load(condition, PaymentSplitCount(), CurrentSettings().splitword);
}

bool DetailReportModel::Load(const SqlCondition &condition, int splitCount, const QString &splitWord) {
  beginResetModel();
  splitCount_ = splitWord.isEmpty() ? 0 : qMax(0, splitCount);
  separator_ = splitWord.isEmpty() ? QChar() : splitWord.at(0);
  columns_ = DetailColumns(splitCount_);
  configured_ = columns_.size() - splitCount_;
  const QHash<QString, QString> known = DetailFieldExpressions();
  exprs_.clear();
  for (int i = 0; i < configured_; ++i) exprs_ << known.value(columns_[i].field.toLower());
  condition_ = condition;
  cache_.clear();
  pagesRead_ = 0;
  pageErrorShown_ = false;
  const bool ok = ReadIds(kReportOrder) && ReadTotals();
  if (!ok) ids_.clear();
  endResetModel();
  return ok;
}

bool DetailReportModel::ReadIds(const QString &order) {
  QString error;
  if (ReadKeys(
          QStringLiteral("select a.saledetailid") + DetailFrom(condition_.sql) + QStringLiteral(" order by ") + order,
          condition_.binds, &ids_, &error))
    return true;
  ShowReadError(error);
  return false;
}

bool DetailReportModel::ReadTotals() {
  totals_.clear();
  QStringList sums;
  for (int i = 0; i < configured_; ++i)
    if (columns_[i].totalled && !exprs_[i].isEmpty()) sums << TotalOf(exprs_[i]);
  QVariantList values;
  if (!sums.isEmpty()) {
    QSqlQuery q(DbConnection());
    if (!execBound(q, QStringLiteral("select ") + sums.join(QLatin1Char(',')) + DetailFrom(condition_.sql),
                   condition_.binds) ||
        !q.next()) {
      ShowReadError(q.lastError().text());
      return false;
    }
    for (int i = 0; i < sums.size(); ++i) values << q.value(i);
  }
  int next = 0;
  for (int i = 0; i < columns_.size(); ++i) {
    if (!columns_[i].totalled)
      totals_ << QStringLiteral("-");
    else if (i >= configured_ || exprs_[i].isEmpty())
      totals_ << QStringLiteral("0");  // a field the result lacks has empty cells
    else
      totals_ << QString::number(values.value(next++).toDouble(), 'g', 15);
  }
  return true;
}

void DetailReportModel::Sort(int column, bool asText, bool ascending) {
  if (column < 0 || column >= columns_.size()) return;
  QString expr = column < configured_ ? exprs_[column] : QStringLiteral("b.skfsname");
  beginResetModel();
  if (!expr.isEmpty()) {
    expr = asText ? TextOrderKey(expr) : NumberOrderKey(expr);
    if (!ReadIds(expr + (ascending ? QStringLiteral(" asc,") : QStringLiteral(" desc,")) + kReportOrder)) ids_.clear();
  }
  endResetModel();
}

void DetailReportModel::FetchPage(int row) const {
  if (cache_.size() >= kCachedPages * pageRows_) cache_.clear();
  const int first = row / pageRows_ * pageRows_;
  const int last = qMin(int(ids_.size()), first + pageRows_);
  QVariantList binds;
  QStringList marks;
  for (int r = first; r < last; ++r)
    if (!cache_.contains(ids_[r])) {
      binds << ids_[r];
      marks << QStringLiteral("?");
    }
  if (marks.isEmpty()) return;
  QString fields = QStringLiteral("a.saledetailid,b.saleid,b.skfsname");
  for (const QString &e : exprs_) fields += QLatin1Char(',') + (e.isEmpty() ? QStringLiteral("null") : e);
  QSqlQuery q(DbConnection());
  if (!execBound(q,
                 QStringLiteral("select ") + fields + DetailFrom(QString()) +
                     QStringLiteral(" and a.saledetailid in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                 binds)) {
    if (!pageErrorShown_) {
      pageErrorShown_ = true;
      ShowReadError(q.lastError().text());
    }
    return;
  }
  ++pagesRead_;
  while (q.next()) {
    ReportRow line;
    for (int i = 0; i < configured_; ++i) line.cells << ReportValueText(q.value(3 + i));
    if (splitCount_ > 0) {
      const QStringList parts = SplitPayment(q.value(2).toString(), separator_);
      for (int i = 0; i < splitCount_; ++i) line.cells << parts.value(i);
    }
    line.key = q.value(1).isNull() ? QString() : q.value(1).toString();
    cache_.insert(q.value(0).toLongLong(), line);
  }
  // Once per load: the view asks for page after page while it paints.
  if (q.lastError().isValid() && !pageErrorShown_) {
    pageErrorShown_ = true;
    ShowReadError(q.lastError().text());
  }
}

const ReportRow *DetailReportModel::Line(int row) const {
  if (row < 0 || row >= ids_.size()) return nullptr;
  auto it = cache_.constFind(ids_[row]);
  if (it == cache_.constEnd()) {
    FetchPage(row);
    it = cache_.constFind(ids_[row]);
    if (it == cache_.constEnd()) return nullptr;
  }
  return &it.value();
}

QStringList DetailReportModel::RowCells(int row) const {
  if (row == ids_.size() && !ids_.isEmpty()) return totals_;
  const ReportRow *line = Line(row);
  return line ? line->cells : QStringList();
}

QString DetailReportModel::RowKey(int row) const {
  const ReportRow *line = Line(row);
  return line ? line->key : QString();
}

int DetailReportModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() || ids_.isEmpty() ? 0 : int(ids_.size()) + 1;
}

int DetailReportModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DetailReportModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns_.size()) return {};
  const int row = index.row();
  const bool totals = row == ids_.size();
  switch (role) {
    case Qt::DisplayRole:
      return RowCells(row).value(index.column());
    case Qt::TextAlignmentRole:
      return int((columns_[index.column()].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      if (totals || RowKey(row).isEmpty()) return totalsBrush_;
      if (row % 2 == 1) return oddBrush_;
      return {};
    case Qt::UserRole:
      return totals ? QString() : RowKey(row);
    default:
      return {};
  }
}

QVariant DetailReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
  if (role == Qt::DisplayRole) return columns_[section].caption;
  if (role == Qt::TextAlignmentRole)
    return int((columns_[section].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return {};
}
