#include "support/damagedfile.h"

#include <QFile>
#include <QSqlQuery>

#include "data/database.h"

// Builds bulk test data and damages a table. FillReceipts stores receipts and their lines in one
// transaction through two prepared statements. DamageRootPage looks up a table's root page and the
// page size, closes the database, fills that page with 0xff bytes and opens the file again.
void FillReceipts(int receipts, int firstId) {
  Transaction t;
  QSqlQuery head = NewQuery();
  head.prepare(
      QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,companyname,factamt)values(?,0,?,?,?,?)"));
  QSqlQuery line = NewQuery();
  line.prepare(
      QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,"
                     "price,amt,factamt)values(?,?,?,'2026-12-01 14:00','2026-12-02 12:00',1,?,?,?)"));
  for (int i = firstId; i < firstId + receipts; ++i) {
    head.addBindValue(i);
    head.addBindValue(QStringLiteral("2026-12-01"));
    // Receipt codes are zero-padded to eight digits, so receipt 42 gets SJ00000042.
    head.addBindValue(QStringLiteral("SJ%1").arg(i, 8, 10, QLatin1Char('0')));
    head.addBindValue(QStringLiteral("青禾贸易有限公司第%1分公司").arg(i));
    head.addBindValue(300);
    if (!head.exec()) qFatal("FillReceipts: receipt %d not stored", i);
    for (int k = 0; k < 3; ++k) {
      // Line ids i*3+k don't repeat: receipt 2 gets 6, 7 and 8, and receipt 3 gets 9, 10 and 11.
      line.addBindValue(i * 3 + k);
      line.addBindValue(i);
      line.addBindValue(QString::number(8101 + k));
      for (int n = 0; n < 3; ++n) line.addBindValue(100);
      if (!line.exec()) qFatal("FillReceipts: line of receipt %d not stored", i);
    }
  }
  if (!t.Commit()) qFatal("FillReceipts: commit failed");
}

bool DamageRootPage(const QString &table) {
  const QString path = TheDatabase().FilePath();
  const qint64 pageSize = QueryValue(QStringLiteral("pragma page_size")).toLongLong();
  const qint64 root =
      QueryValue(QStringLiteral("select rootpage from sqlite_master where type='table' and name=?"), {table})
          .toLongLong();
  // A root of 0 or 1 is refused, since page 1 holds the file header and the schema.
  if (root <= 1 || pageSize <= 0) return false;
  TheDatabase().Close();
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite) || !f.seek((root - 1) * pageSize) ||
      f.write(QByteArray(int(pageSize), '\xff')) != pageSize)
    return false;
  f.close();
  QString error;
  return TheDatabase().Open(path, &error);
}
