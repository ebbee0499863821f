/*
 * Rebuilds a Receipt from its ss_sale row and its ss_saledetail rows, turning stored numbers and
 * times back into the texts the entry frames hold. LoadStoredReceipt fills a local receipt and
 * assigns it to the caller only after both queries have run, so a database error leaves *r
 * unchanged. FreshReceipt makes an empty receipt with a newly drawn number. CopyStoredReceipt
 * loads a stored receipt and then puts back the fresh receipt's identity fields.
 */
#include "receipts/receiptload.h"

#include <QSqlQuery>

#include "core/moneytext.h"
#include "core/session.h"
#include "data/database.h"
#include "receipts/entryrules.h"
#include "receipts/receiptcalc.h"

bool LoadStoredReceipt(qint64 saleId, Receipt *r) {
  try {
    QSqlQuery q = ExecSql(QStringLiteral("select * from ss_sale where saleid=?"), {saleId});
    if (!q.next()) return false;
    Receipt s;
    auto text = [&q](const char *c) { return q.value(QLatin1String(c)).toString(); };
    auto amount = [&q](const char *c) { return EditableAmountText(q.value(QLatin1String(c)).toDouble()); };
    s.saleId = saleId;
    s.billType = q.value(QStringLiteral("billtype")).toInt();
    // Only the first ten characters are parsed, so a stored value that has a time part still gives
    // its date.
    s.billDate = QDate::fromString(text("billdate").left(10), QStringLiteral("yyyy-MM-dd"));
    s.billCode = text("billcode");
    s.opName = text("opname");
    s.companyName = text("companyname");
    s.linkman = text("linkman");
    s.phone = text("phone");
    s.adr = text("adr");
    s.idcard = text("idcard");
    s.zgName = text("zgname");
    s.kjName = text("kjname");
    s.skrName = text("skrname");
    s.skfsName = text("skfsname");
    s.remark = text("remark");
    s.otherAmt = amount("otheramt");
    s.yjAmt = amount("yjamt");
    s.discAmt = amount("discamt");
    s.totalAmt = amount("totalamt");
    s.factAmt = amount("factamt");
    s.cnAmt = text("cnamt");
    // roomsTotal stays a number, unlike the footer amounts above, which become editable texts.
    s.roomsTotal = q.value(QStringLiteral("amt")).toDouble();
    q.finish();

    QSqlQuery d = ExecSql(QStringLiteral("select tablecode,indate,outdate,qty,unit_name,price,amt,remark "
                                         "from ss_saledetail where saleid=? order by saledetailid asc"),
                          {saleId});
    while (d.next()) {
      ReceiptLine l;
      l.room = d.value(0).toString();
      // A NULL time reads as an empty string, which ShownDateTimeText turns into an empty box
      // text.
      l.inDate = ShownDateTimeText(d.value(1).toString());
      l.outDate = ShownDateTimeText(d.value(2).toString());
      l.qty = QuantityText(d.value(3).toDouble());
      l.unit = d.value(4).toString();
      l.price = EditableAmountText(d.value(5).toDouble());
      l.amt = EditableAmountText(d.value(6).toDouble());
      l.remark = d.value(7).toString();
      s.lines << l;
    }
    *r = s;
    return true;
  } catch (const DbError &) {
    return false;
  }
}

Receipt FreshReceipt(int billType) {
  Receipt r;
  r.billType = billType;
  r.billDate = QDate::currentDate();
  try {
    r.billCode = NextCode(RuleReceipts);
  } catch (const std::exception &) {
    r.billCode.clear();  // the save draws the number again
  }
  r.opName = CurrentSession().operatorName;
  return r;
}

bool CopyStoredReceipt(qint64 saleId, Receipt *fresh) {
  Receipt s;
  if (!LoadStoredReceipt(saleId, &s)) return false;
  // Header fields, amounts and lines come from the stored receipt. Only these five are taken from
  // fresh, so the copy keeps fresh's key (0 for a FreshReceipt) and number.
  s.saleId = fresh->saleId;
  s.billType = fresh->billType;
  s.billDate = fresh->billDate;
  s.billCode = fresh->billCode;
  s.opName = fresh->opName;
  *fresh = s;
  return true;
}
