#pragma once
// Master rows a saved receipt brings with it: the customer, payment method,
// remark, room or unit typed on the receipt is added to its list when no row
// of that name (room: code) exists yet. Each runs inside the caller's
// transaction and throws DbError.
#include <QString>

void AddCustomerIfUnknown(const QString &name, const QString &linkman, const QString &phone, const QString &adr,
                          const QString &idcard);
void AddChargeTypeIfUnknown(const QString &name);
void AddRemarkIfUnknown(const QString &name);
void AddUnitIfUnknown(const QString &name);
void AddRoomIfUnknown(const QString &room, double price, const QString &unit, bool withUnit);
