/*
 * Imports sheet records one at a time into the table picked by mode_. Import first runs check,
 * which looks for an existing code (rooms, customers) or name (payment methods) and finds the
 * category key by name. Only when check gives no error line does Import open a RowSavepoint and
 * call insert. A DbError during the row becomes a failure line. Value maps a field name to its
 * matched sheet column through fieldNames_ and columns_, which both follow the field order of
 * ImportKindOf(mode).
 */
#include "masterdata/import/masterimport.h"

#include <cmath>

#include "data/billnumbering.h"
#include "data/database.h"
#include "masterdata/import/importkinds.h"
#include "masterdata/namecode.h"

namespace {

// Runs a row's writes between "savepoint" and "release": on its own this is
// a transaction; inside a caller's transaction (a batch of rows) it can still
// be undone alone.
class RowSavepoint {
 public:
  // If ExecSql throws here, the constructor does not complete, so no destructor runs a rollback
  // for a savepoint that was never made.
  RowSavepoint() { ExecSql(QStringLiteral("savepoint importrow")); }
  // open_ is still true here only when Release was not reached, as when insert threw. The
  // destructor rolls back to the savepoint and then releases it, so an enclosing batch transaction
  // goes on without the row's writes.
  ~RowSavepoint() {
    if (open_) {
      QSqlQuery q = NewQuery();
      q.exec(QStringLiteral("rollback to importrow"));
      q.exec(QStringLiteral("release importrow"));
    }
  }
  // open_ is cleared only after the release ran; if ExecSql throws, the destructor still rolls the
  // row back.
  void Release() {
    ExecSql(QStringLiteral("release importrow"));
    open_ = false;
  }

 private:
  bool open_ = true;
};

QString rowText(int row) { return QString::number(row); }

}  // namespace

MasterImporter::MasterImporter(int mode, QList<int> columns) : mode_(mode), columns_(std::move(columns)) {
  for (const QString &label : ImportKindOf(mode).fields) fieldNames_.append(FieldName(label));
}

QString MasterImporter::Value(const SheetRecord &record, const QString &fieldName) const {
  // A field name that is not among the kind's fields gives index -1, and columns_.value(-1, -1)
  // gives -1, so the value is empty. A column beyond the record's cells is empty too, through
  // SheetRecord::cell.
  const int field = fieldNames_.indexOf(fieldName);
  const int column = columns_.value(field, -1);
  return column < 0 ? QString() : record.cell(column).trimmed();
}

double MasterImporter::PriceOf(const QString &text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // The text is trimmed before it is read, so " 12.5 " gives 12.5. Text that does not parse, such
  // as "abc", gives 0, and so does a parsed value that is not finite.
  return ok && std::isfinite(value) ? value : 0.0;
}

QString MasterImporter::check(const SheetRecord &record, int row, qint64 *categoryKey) const {
  *categoryKey = 0;
  QString error;
  // taken is true when the count of matching rows is positive. category returns the looked-up key,
  // or 0 when QueryValue gives no value, as for a name not in the table.
  auto taken = [](const QString &sql, const QString &value) { return QueryValue(sql, {value}).toLongLong() > 0; };
  auto category = [](const QString &sql, const QString &name) {
    const QVariant key = QueryValue(sql, {name});
    return key.isValid() ? key.toLongLong() : 0;
  };
  // An empty code skips the duplicate test. For rooms and customers, insert then draws a code from
  // the numbering rule.
  if (mode_ == ImportRooms) {
    const QString code = Value(record, QStringLiteral("房号"));
    if (!code.isEmpty() && taken(QStringLiteral("select count(goodsid) as iCnt from aa_goods where tablecode=?"), code))
      error = QStringLiteral("导入失败！行(") + rowText(row) + QStringLiteral(")房号重复！");
    const QString type = Value(record, QStringLiteral("类别"));
    if (!type.isEmpty())
      *categoryKey = category(QStringLiteral("select goodstypeid from aa_goodstype where name=?"), type);
  } else if (mode_ == ImportCustomers) {
    const QString code = Value(record, QStringLiteral("编号"));
    if (!code.isEmpty() &&
        taken(QStringLiteral("select count(companyid) as iCnt from aa_company where tablecode=?"), code))
      error = QStringLiteral("导入失败！行(") + rowText(row) + QStringLiteral(")客户编号重复！");
    const QString type = Value(record, QStringLiteral("类别"));
    if (!type.isEmpty())
      *categoryKey = category(QStringLiteral("select companytypeid from aa_companytype where name=?"), type);
  } else {
    const QString name = Value(record, QStringLiteral("方式"));
    if (!name.isEmpty() &&
        taken(QStringLiteral("select count(chargetypeid) as iCnt from aa_chargetype where name=?"), name))
      error = QStringLiteral("导入失败！行(") + rowText(row) + QStringLiteral(")收款方式重复！");
  }
  return error;
}

void MasterImporter::insert(const SheetRecord &record, qint64 categoryKey) {
  auto v = [&](const char *field) { return Value(record, QString::fromUtf8(field)); };
  if (mode_ == ImportRooms) {
    QString code = v("房号");
    if (code.isEmpty()) code = NextCode(RuleRooms);
    // An empty result from NextCode is raised as a DbError, so the row fails through the same
    // catch as a database error.
    if (code.isEmpty()) throw DbError(QStringLiteral("no room number from the numbering rule"));
    const QString name = v("名称");
    const QString unit = v("单位");
    const qint64 key = NextKey(QStringLiteral("aa_goods"));
    ExecSql(QStringLiteral("insert into aa_goods(tablecode,name,namecode,goodstypeid,floors,unit_name,price,remark,"
                           "goodsid)values(?,?,?,?,?,?,?,?,?)"),
            {code, name, MakeNameCode(name), categoryKey, v("楼层"), unit, PriceOf(v("单价")), v("备注"), key});
    // A unit name not yet in aa_unit is added after the room, in the same savepoint. If that
    // insert fails, the room is undone with it.
    if (!unit.isEmpty() &&
        QueryValue(QStringLiteral("select count(unitid) as iCnt from aa_unit where name=?"), {unit}).toLongLong() ==
            0) {
      const qint64 unitKey = NextKey(QStringLiteral("aa_unit"));
      ExecSql(QStringLiteral("insert into aa_unit(name,namecode,unitid)values(?,?,?)"),
              {unit, MakeNameCode(unit), unitKey});
    }
  } else if (mode_ == ImportCustomers) {
    QString code = v("编号");
    if (code.isEmpty()) code = NextCode(RuleCustomers);
    if (code.isEmpty()) throw DbError(QStringLiteral("no customer code from the numbering rule"));
    const QString name = v("名称");
    const qint64 key = NextKey(QStringLiteral("aa_company"));
    ExecSql(QStringLiteral("insert into aa_company(tablecode,name,namecode,companytypeid,linkman,phone,adr,idcard,"
                           "remark,companyid)values(?,?,?,?,?,?,?,?,?,?)"),
            {code, name, MakeNameCode(name), categoryKey, v("联系人"), v("联系电话"), v("地址"), v("证件号码"),
             v("备注"), key});
  } else {
    const QString name = v("方式");
    // A given 助记码 is stored as typed; only a blank one is generated from the name with
    // MakeNameCode.
    const QString given = v("助记码");
    const qint64 key = NextKey(QStringLiteral("aa_chargetype"));
    ExecSql(QStringLiteral("insert into aa_chargetype(name,namecode,chargetypeid)values(?,?,?)"),
            {name, given.isEmpty() ? MakeNameCode(name) : given, key});
  }
}

ImportRowResult MasterImporter::Import(const SheetRecord &record) {
  const int row = record.row;
  ImportRowResult result;
  try {
    qint64 categoryKey = 0;
    result.line = check(record, row, &categoryKey);
    // A duplicate returns here before any savepoint is opened, so nothing is written for it and ok
    // stays false.
    if (!result.line.isEmpty()) return result;
    RowSavepoint savepoint;
    insert(record, categoryKey);
    savepoint.Release();
  } catch (const DbError &) {
    // By the time this handler runs, leaving the try block has destroyed the savepoint and rolled
    // the row back. Database failures show the row in 【】, unlike the () of duplicate and success
    // lines, so row 7 gives 导入失败！行【7】.
    if (result.line.isEmpty()) result.line = QStringLiteral("导入失败！行【") + rowText(row) + QStringLiteral("】");
    return result;
  }
  result.ok = true;
  result.line = QStringLiteral("导入成功！行(") + rowText(row) + QStringLiteral(")");
  return result;
}
