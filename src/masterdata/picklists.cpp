#include "masterdata/picklists.h"

#include "data/namelists.h"
#include "data/sqldialect.h"

namespace {
QStringList byName(const QString &table) {
  return ReadNameList(table, QStringLiteral("name"), QStringLiteral("name asc"));
}
}  // namespace

QStringList CustomerNames() {
  return ReadNameList(QStringLiteral("aa_company"), QStringLiteral("name"), QStringLiteral("tablecode asc"));
}

QStringList StaffNames() { return byName(QStringLiteral("aa_staff")); }

QStringList StaffNamesOfType(const QString &type) {
  return ReadNameList(QStringLiteral("aa_staff"), QStringLiteral("name"), QStringLiteral("name asc"),
                      QStringLiteral(" and type") + LikeMatch(false),
                      {QStringLiteral("%") + type + QStringLiteral("%")});
}

QStringList ChargeTypeNames() { return byName(QStringLiteral("aa_chargetype")); }

QStringList RoomCodes() {
  return ReadNameList(QStringLiteral("aa_goods"), QStringLiteral("tablecode"), QStringLiteral("tablecode asc"));
}

QStringList UnitNames() { return byName(QStringLiteral("aa_unit")); }
QStringList RemarkNames() { return byName(QStringLiteral("aa_remark")); }
