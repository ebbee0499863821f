/*
 * Seeds the test database with one sample receipt and its room lines, and fills the shared SMS
 * settings. Each settings helper writes CurrentSmsSettings() first and calls PublishSmsSettings()
 * last. UseSmsAccount sets both gateway addresses, so a test that wants a fake gateway calls
 * UseGateway after it, which overrides only the address of the chosen gateway.
 */
#pragma once
// Sample receipts and SMS settings for the SMS tests.
#include <QSqlQuery>

#include "data/database.h"
#include "sms/smsgateway.h"
#include "sms/smssettings.h"
#include "support/controlnamed.h"

// The amounts are fixed: 300 plus 20.5 gives 320.5, both due and paid. The bill code is "SJ" plus
// the id, e.g. 7 gives "SJ7", which the message tests expect. The id is returned so a call can
// feed queueing directly.
inline qint64 AddSampleReceipt(qint64 saleId, const QString &phone, const QString &linkman = QStringLiteral("林先生")) {
  ExecSql(QStringLiteral(
              "insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,linkman,phone,adr,idcard,"
              "zgname,kjname,skrname,skfsname,remark,amt,otheramt,yjamt,discamt,totalamt,factamt,cnamt)"
              "values(?,0,'2026-03-05',?,'管理员','东方公司',?,?,'南街1号','350100','主管甲','会计乙','收款丙',"
              "'现金','住两晚',300,20.5,100,0,320.5,320.5,'叁佰贰拾元伍角')"),
          {saleId, QStringLiteral("SJ%1").arg(saleId), linkman, phone});
  return saleId;
}

// Each line is 2 units at 150 for 300. The in and out texts are stored as given, and empty strings
// are allowed.
inline void AddSampleLine(qint64 saleId, qint64 lineId, const QString &room, const QString &in, const QString &out) {
  ExecSql(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,indate,outdate,qty,unit_name,price,"
                         "amt,remark)values(?,?,?,?,?,2,'天',150,300,'')"),
          {lineId, saleId, room, in, out});
}

// Gateway webType at `base`, published to the worker's side.
inline void UseGateway(int webType, const QString &base) {
  CurrentSmsSettings().webType = webType;
  SetSmsGatewayBase(webType, base);
  PublishSmsSettings();
}

// SMS on with an account, formats as given, on gateway webType. Both
// gateways have an address nobody listens on until a test sets its own.
inline void UseSmsAccount(int webType = 1) {
  CurrentSmsSettings().on = true;
  CurrentSmsSettings().webType = webType;
  CurrentSmsSettings().user = QStringLiteral("acct");
  CurrentSmsSettings().pwd = QStringLiteral("pw");
  CurrentSmsSettings().sendMoment = SmsSendMoment::AfterSave;
  CurrentSmsSettings().defaultTemplet = 0;
  // Entry 0 is the template in use, since defaultTemplet is 0. Entry 5 is the per-line format that
  // detailLinesUseTheLineFormat overrides.
  CurrentSmsSettings().templet = QStringList{QStringLiteral("<客户名称>您好，实收<实收金额>元"),
                                             QString(),
                                             QString(),
                                             QString(),
                                             QString(),
                                             QStringLiteral("<房号>")};
  CurrentSmsSettings().companyName = QStringLiteral("岚禾");
  CurrentSmsSettings().signature = QStringLiteral("【岚禾】");
  SetSmsGatewayBase(0, QStringLiteral("http://127.0.0.1:9"));
  SetSmsGatewayBase(1, QStringLiteral("http://127.0.0.1:9"));
  PublishSmsSettings();
}
