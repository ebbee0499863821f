#pragma once
// A receipt as the entry frames hold it: the texts of the header, the line
// grid and the footer exactly as typed. Numbers are read from these texts
// only when the receipt is checked, totalled or saved.
#include <QDate>
#include <QString>
#include <QVector>

// Default captions of the line-grid columns; the grid finds its columns by
// these, whatever order and captions the grid configuration gives them.
namespace EntryColumn {
inline const QString Room = QStringLiteral("房号");
inline const QString InDate = QStringLiteral("入住时间");
inline const QString OutDate = QStringLiteral("退房时间");
inline const QString Qty = QStringLiteral("数量");
inline const QString Unit = QStringLiteral("单位");
inline const QString Price = QStringLiteral("单价");
inline const QString Amount = QStringLiteral("房费");
inline const QString Remark = QStringLiteral("备注");
}  // namespace EntryColumn

struct ReceiptLine {
  QString room;    // tablecode
  QString inDate;  // "yyyy-MM-dd hh:mm" or empty
  QString outDate;
  QString qty;
  QString unit;  // unit_name
  QString price;
  QString amt;  // the line charge (房费)
  QString remark;
  bool hasRoom() const { return !room.isEmpty(); }
};

struct Receipt {
  qint64 saleId = 0;  // 0 until a new receipt is saved
  int billType = 0;   // 0 detail, 1 no-detail
  QDate billDate;
  QString billCode;  // the receipt number
  QString opName;    // the operator who wrote it

  QString companyName, linkman, phone, adr, idcard;
  QString zgName, kjName, skrName, skfsName, remark;

  // Footer texts: other fees, deposit, discount, receivable, received,
  // received in capitals.
  QString otherAmt = QStringLiteral("0");
  QString yjAmt = QStringLiteral("0");
  QString discAmt = QStringLiteral("0");
  QString totalAmt = QStringLiteral("0");
  QString factAmt = QStringLiteral("0");
  QString cnAmt = QStringLiteral("零元整");

  double roomsTotal = 0;       // sum of the line charges (ss_sale.amt)
  QVector<ReceiptLine> lines;  // every grid line, empty ones included
};
