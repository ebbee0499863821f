/*
 * Adds the master rows that a saved receipt names but that do not exist yet. Each function first
 * looks the value up with nameKnown and returns when it finds it. Otherwise it takes a key from
 * NextKey and inserts the row with its mnemonic code from MakeNameCode. Customers also draw a code
 * from their numbering rule, and rooms are matched by code and use the code as their name too.
 */
#include "masterdata/newmasterrows.h"

#include "data/billnumbering.h"
#include "data/database.h"
#include "masterdata/namecode.h"

namespace {
// True when the query returns a row, that is, a valid value.
bool nameKnown(const QString &table, const QString &column, const QString &value) {
  // Stops at the first match (an index seek where the column has one).
  return QueryValue(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, column), {value}).isValid();
}
}  // namespace

void AddCustomerIfUnknown(const QString &name, const QString &linkman, const QString &phone, const QString &adr,
                          const QString &idcard) {
  if (nameKnown("aa_company", "name", name)) return;
  // Code before key, as the customer list saves them: desks of a server
  // then take the rule's lock and the counter's in one order.
  const QString code = NextCode(RuleCustomers);
  const qint64 key = NextKey(QStringLiteral("aa_company"));
  RunSql(QStringLiteral("insert into aa_company(tablecode,name,namecode,linkman,phone,adr,idcard,companyid)"
                        "values(?,?,?,?,?,?,?,?)"),
         {code, name, MakeNameCode(name), linkman, phone, adr, idcard, key});
}

void AddChargeTypeIfUnknown(const QString &name) {
  if (nameKnown("aa_chargetype", "name", name)) return;
  // Payment methods, remarks and units have no code, only a name, its namecode and the key.
  const qint64 key = NextKey(QStringLiteral("aa_chargetype"));
  RunSql(QStringLiteral("insert into aa_chargetype(name,namecode,chargetypeid)values(?,?,?)"),
         {name, MakeNameCode(name), key});
}

void AddRemarkIfUnknown(const QString &name) {
  if (nameKnown("aa_remark", "name", name)) return;
  const qint64 key = NextKey(QStringLiteral("aa_remark"));
  RunSql(QStringLiteral("insert into aa_remark(name,namecode,remarkid)values(?,?,?)"), {name, MakeNameCode(name), key});
}

void AddUnitIfUnknown(const QString &name) {
  if (nameKnown("aa_unit", "name", name)) return;
  const qint64 key = NextKey(QStringLiteral("aa_unit"));
  RunSql(QStringLiteral("insert into aa_unit(name,namecode,unitid)values(?,?,?)"), {name, MakeNameCode(name), key});
}

void AddRoomIfUnknown(const QString &room, double price, const QString &unit, bool withUnit) {
  // Rooms are looked up by tablecode, not by name.
  if (nameKnown("aa_goods", "tablecode", room)) return;
  const qint64 key = NextKey(QStringLiteral("aa_goods"));
  // withUnit decides whether unit_name is written; without it the column is left out of the
  // insert.
  if (withUnit)
    RunSql(QStringLiteral("insert into aa_goods(tablecode,name,namecode,unit_name,price,goodsid)values(?,?,?,?,?,?)"),
           {room, room, MakeNameCode(room), unit, price, key});
  else
    RunSql(QStringLiteral("insert into aa_goods(tablecode,name,namecode,price,goodsid)values(?,?,?,?,?)"),
           {room, room, MakeNameCode(room), price, key});
}
