#include "masterdata/masterlist.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/database.h"
#include "data/readerror.h"
#include "data/sqldialect.h"

namespace {

// A category's level code is a prefix of each sub-category's, so "01" followed by % also matches
// "0101"; an empty code adds no condition.
void AddCategory(ListFilter *filter, const QString &levelcode) {
  if (levelcode.isEmpty()) return;
  filter->condition += QStringLiteral(" and b.levelcode") + LikeMatch();
  filter->binds << LikeEscaped(levelcode) + QLatin1Char('%');
}

ListFilter MatchAny(const QStringList &columns, const QString &text, const QString &levelcode) {
  ListFilter f;
  if (!text.isEmpty() && !columns.isEmpty()) {
    QStringList parts;
    // One pattern, bound once per column because each like test has its own placeholder; "5_1"
    // becomes "%5\_1%".
    const QString pattern = QLatin1Char('%') + LikeEscaped(text) + QLatin1Char('%');
    for (const QString &c : columns) {
      parts << c + LikeMatch();
      f.binds << pattern;
    }
    // ORs one like test per column in parentheses; with empty text or no columns only the category
    // condition remains.
    f.condition = QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
  }
  AddCategory(&f, levelcode);
  return f;
}
}  // namespace

QString LikeEscaped(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) out += QLatin1Char('\\');
    out += ch;
  }
  return out;
}

ListFilter AllRowsFilter() { return {}; }

ListFilter CategoryFilter(const MasterKind &, const QString &levelcode) {
  ListFilter f;
  AddCategory(&f, levelcode);
  return f;
}

ListFilter SearchFilter(const MasterKind &kind, int item, const QString &text, const QString &levelcode) {
  // An item outside kind.searches falls back to the category alone.
  if (item < 0 || item >= kind.searches.size()) return CategoryFilter(kind, levelcode);
  return MatchAny(kind.searches.at(item).columns, text, levelcode);
}

ListFilter KeywordFilter(const MasterKind &kind, const QString &text, const QString &levelcode) {
  return MatchAny(kind.fuzzyColumns, text, levelcode);
}

ListFilter KeyFilter(const MasterKind &kind, qint64 key) {
  return {QStringLiteral(" and a.") + kind.keyField + QStringLiteral("=?"), {key}};
}

bool LoadMasterRows(const MasterKind &kind, const ListFilter &filter, QVector<MasterRow> *rows) {
  QSqlQuery q;
  const QString table = kind.table + QStringLiteral(" a left join ") + kind.typeTable + QStringLiteral(" b on a.") +
                        kind.typeKey + QStringLiteral("=b.") + kind.typeKey;
  const QString fields = QStringLiteral("a.*,b.levelcode,b.name as ") + kind.typeAlias;
  if (!OpenSelect(q, table, fields, QStringLiteral("a.tablecode asc"), filter.condition, filter.binds))
    return ReadCompleted(q);
  const QSqlRecord rec = q.record();
  QList<int> cellIndex;
  for (int i = 0; i < kind.fields.size(); ++i) {
    // The category name is read just before the fourth field, so the cells follow headers, with 类别
    // at CategoryColumn 3.
    if (i == 3) cellIndex << rec.indexOf(kind.typeAlias);
    cellIndex << rec.indexOf(kind.fields.at(i));
  }
  const int keyIndex = rec.indexOf(kind.keyField);
  const int typeIndex = rec.indexOf(kind.typeKey);
  QVector<MasterRow> read;
  while (q.next()) {
    MasterRow row;
    row.cells.reserve(cellIndex.size());
    for (int index : cellIndex) row.cells << q.value(index).toString();
    row.key = q.value(keyIndex).toLongLong();
    // fields starts with tablecode, so the first cell is the code.
    row.code = row.cells.first();
    row.typeId = q.value(typeIndex).toLongLong();
    read.append(std::move(row));
  }
  // The rows are moved out only after ReadCompleted confirms that the whole result was read.
  if (!ReadCompleted(q)) return false;
  *rows = std::move(read);
  return true;
}

bool DeleteMasterRow(const MasterKind &kind, qint64 key) {
  return ExecDelete(kind.table, kind.keyField + QStringLiteral("=?"), {key});
}

// A typeId of -1 or 0 both store 0.
bool UpdateMasterCategory(const MasterKind &kind, qint64 key, qint64 typeId) {
  return ExecUpdate(kind.table, kind.typeKey + QStringLiteral("=?"), kind.keyField + QStringLiteral("=?"),
                    {typeId > 0 ? typeId : 0, key});
}
