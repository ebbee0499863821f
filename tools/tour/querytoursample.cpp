/*
 * Adds three receipts dated today for the screenshot tour, but only when ss_sale has no rows. Each
 * sample gets a new key from NextKey for its ss_sale header and one ss_saledetail line. All
 * inserts run inside one Transaction that is committed at the end. Any DbError is swallowed, so
 * the tour goes on without samples.
 */
#include "tour/querytoursample.h"

#include <QDate>

#include "data/database.h"

void AddTourSampleReceipts() {
  try {
    if (QueryValue(QStringLiteral("select count(*) from ss_sale")).toInt() > 0) return;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Drops the two dashes from yyyy-MM-dd, giving yyyyMMdd for the bill code.
    const QString day = today.left(4) + today.mid(5, 2) + today.mid(8, 2);
    struct Sample {
      const char *company, *linkman, *phone, *room;
      double amt;
      int printqty;
    };
    const Sample samples[] = {
        {"杭州西湖贸易有限公司", "王丽", "0571-88886666", "301", 576, 1},
        {"张伟", "张伟", "13800138000", "205", 288, 0},
        {"宁波远航物流", "陈刚", "13957400123", "102", 864, 2},
    };
    Transaction t;
    int n = 0;
    for (const Sample &s : samples) {
      // n numbers the receipts of the day, so the first bill code is "SJ" + day + "0001".
      ++n;
      const qint64 saleId = NextKey(QStringLiteral("ss_sale"));
      ExecSql(
          QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,linkman,phone,"
                         "skrname,skfsname,amt,totalamt,factamt,cnamt,printqty)values(?,0,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          {saleId, today, QStringLiteral("SJ%1%2").arg(day).arg(n, 4, 10, QLatin1Char('0')), QStringLiteral("管理员"),
           QString::fromUtf8(s.company), QString::fromUtf8(s.linkman), QString::fromUtf8(s.phone),
           QStringLiteral("李娜"), QStringLiteral("微信"), s.amt, s.amt, s.amt, QString(), s.printqty});
      const qint64 lineId = NextKey(QStringLiteral("ss_saledetail"));
      // Each line covers two days, from 14:00 today to 12:00 two days later, so the price is half
      // the amount: 576 gives 288 per day.
      ExecSql(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,"
                             "price,amt)values(?,?,?,?,?,?,?,?,?)"),
              {lineId, saleId, QString::fromUtf8(s.room), today + QStringLiteral(" 14:00"),
               QDate::currentDate().addDays(2).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00"), 2,
               QStringLiteral("天"), s.amt / 2, s.amt});
    }
    // Commit is reached only when every insert has succeeded.
    t.Commit();
  } catch (const DbError &) {
  }
}
