/*
 * Report tests use these helpers to put known receipts in the store without going through the save
 * path, then to find report columns by field name. AddFixtureSale inserts one header and its lines
 * in a single transaction and returns the header key, which tests later match against report row
 * keys. ReportColumnOf turns a field name such as "a.amt" into the index that reads a row's cells.
 */
#pragma once
// Receipts written straight into ss_sale / ss_saledetail for the report
// tests: header names and line amounts chosen by the test.
#include <QDate>
#include <QList>
#include <QString>

#include "data/database.h"
#include "reports/reporttable.h"
#include "support/controlnamed.h"

struct FixtureHead {
  QDate date;
  QString code;
  QString company;
  QString zg, kj, skr, skfs;
  QString remark;
  // Written to both amt and factamt of the header, so a test can tell a header amount in a report
  // from a line amount.
  double amt = 0;  // header room charge, unlike any line's
};

struct FixtureLine {
  QString room;
  double qty = 0;
  double price = 0;
  double amt = 0;
  // Default check-in and check-out times, so a test that builds a line from room, qty, price and
  // amt still writes both dates.
  QString in = QStringLiteral("2020-01-01 14:00");
  QString out = QStringLiteral("2020-01-02 12:00");
  QString remark = QString();  // initialised, so a line may leave it out
};

// Keys come from NextKey for both tables. Every line gets otheramt 1, yjamt 2, discamt 0.5,
// totalamt amt+1 and factamt amt. For example, lines of 160 and 120.5 store totalamt 161 and
// 121.5.
inline qint64 AddFixtureSale(const FixtureHead &h, const QList<FixtureLine> &lines) {
  Transaction t;
  const qint64 id = NextKey(QStringLiteral("ss_sale"));
  ExecSql(QStringLiteral("insert into ss_sale(saleid,billtype,billdate,billcode,companyname,zgname,kjname,skrname,"
                         "skfsname,remark,amt,factamt,opname)values(?,0,?,?,?,?,?,?,?,?,?,?,?)"),
          {id, h.date.toString(QStringLiteral("yyyy-MM-dd")), h.code, h.company, h.zg, h.kj, h.skr, h.skfs, h.remark,
           h.amt, h.amt, QStringLiteral("系统管理员")});
  for (const FixtureLine &l : lines)
    ExecSql(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,price,amt,"
                           "otheramt,yjamt,discamt,totalamt,factamt,remark)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {NextKey(QStringLiteral("ss_saledetail")), id, l.room, l.in, l.out, l.qty, l.price, l.amt, 1, 2, 0.5,
             l.amt + 1, l.amt, l.remark});
  // Committed only after the header and every line have been inserted.
  t.Commit();
  return id;
}

// Returns -1 when no column carries the field, for example a column hidden by the grid
// configuration.
inline int ReportColumnOf(const QList<ReportColumn> &columns, const QString &field) {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].field == field) return i;
  return -1;
}
