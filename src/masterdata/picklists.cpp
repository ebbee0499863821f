/*
 * Reads the master-data pick lists as string lists, mostly through ReadNameList with a column and
 * an order. The two staff reads catch DbError and give an empty list.
 */
#include "masterdata/picklists.h"

#include "data/database.h"
#include "data/namelists.h"
#include "masterdata/staffstore.h"

namespace {
// For the lists ordered by their own name column.
QStringList byName(const QString &table) {
  return ReadNameList(table, QStringLiteral("name"), QStringLiteral("name asc"));
}
}  // namespace

QStringList CustomerNames() {
  // Customer names come in code order, not name order.
  return ReadNameList(QStringLiteral("aa_company"), QStringLiteral("name"), QStringLiteral("tablecode asc"));
}

QStringList StaffNames() {
  try {
    return ReadStaffNames(DbConnection());
  } catch (const DbError &) {
    return {};
  }
}

QStringList StaffNamesOfType(const QString &type) {
  try {
    return ReadStaffNamesOfType(DbConnection(), type);
  } catch (const DbError &) {
    return {};
  }
}

QStringList ChargeTypeNames() { return byName(QStringLiteral("aa_chargetype")); }

QStringList RoomCodes() {
  return ReadNameList(QStringLiteral("aa_goods"), QStringLiteral("tablecode"), QStringLiteral("tablecode asc"));
}

QStringList UnitNames() { return byName(QStringLiteral("aa_unit")); }
QStringList RemarkNames() { return byName(QStringLiteral("aa_remark")); }
