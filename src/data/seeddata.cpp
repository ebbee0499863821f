/*
 * Writes the first rows of a new data file and later puts back any of them that went missing.
 * InsertSeedRows and RestoreMissingFirstRows take their values from the same statements and tables
 * (kSwitches, billRules, companyValues, smsConfigValues), so a restored row matches a fresh one.
 * Each statement is prepared and bound by position. The first failing statement stops the work and
 * leaves its message in *error. Neither function opens a transaction, so the caller decides
 * whether rows already written stay.
 */
#include "data/seeddata.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include "data/gridseed.h"

namespace {

// Values bind in order to the ? placeholders, so their count and order must match the SQL. On an
// exec failure the message also carries the SQL text.
bool insert(QSqlDatabase db, const QString &sql, const QVariantList &values, QString *error) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) {
    if (error) *error = q.lastError().text();
    return false;
  }
  for (const QVariant &v : values) q.addBindValue(v);
  if (!q.exec()) {
    if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]");
    return false;
  }
  return true;
}

// One xt_accountset row. In a new file, id is used as the accountsetid unchanged.
struct Switch {
  int id;
  const char *key;
  const char *value;
  const char *name;
  const char *remark;
};

const char *kYesNo = "1---是   0---否";

// accountsetid 2 is the line count (validated 1..2000 by the settings screen)
// and 4 the receipt-entry layout; the entry window writes the latter by id.
const Switch kSwitches[] = {
    {1, "softname", "", "软件标题", "主窗口标题，为空时显示默认标题"},
    {2, "rowcnt", "4", "单据明细行数", "单据录入表格的明细行数（1-2000）"},
    {3, "editminus", "0", "允许输入负数", kYesNo},
    {4, "receiptsample", "0", "无明细录入模式", kYesNo},
    {5, "amtpoint", "2", "金额小数位数", "金额保留的小数位数"},
    {6, "editbillcode", "0", "允许修改单据编号", kYesNo},
    {7, "repeatprint", "1", "允许重复打印单据", kYesNo},
    {8, "amtunit", "元", "金额单位", "打印时金额后面显示的单位"},
    {9, "printfixed", "0", "连续打印所选单据", kYesNo},
    {10, "smstate", "0", "开启短信功能", kYesNo},
    {11, "splitword", "", "收款方式分隔符", "单据明细中拆分收款方式的分隔符"},
    {12, "splitcnt", "0", "收款方式拆分列数", "按分隔符拆分收款方式的列数（0-6）"},
    {13, "selectphone", "0", "联系电话必须填写", kYesNo},
    {14, "calchours", "0", "当天入住按小时计算", kYesNo},
    {15, "curtimeto12", "1", "退房时间默认12:00", kYesNo},
};

const char *const kLoginSql = "insert into xt_userloginpwd(name,pwd)values(?,?)";
const char *const kCompanySql =
    "insert into xt_userinfo(username,linkman,phone,fax,zip,adr,remark)values(?,?,?,?,?,?,?)";
const char *const kRuleSql =
    "insert into xt_billconfig(billconfigid,billtype,billmark,codetype,separator,startno,example,tablename,"
    "dateseparator,notype)values(?,?,?,?,?,?,?,?,?,?)";
const char *const kSwitchSql =
    "insert into xt_accountset(accountsetid,cfgkey,cfgvalues,name,remark,typeflag)values(?,?,?,?,?,0)";
const char *const kSmsConfigSql =
    "insert into sm_smsconfig(smsconfigid,sendtype,defaulttemplet,webname,webpwd,templet1,templet2,templet3,"
    "templet4,templet5,templet6,companyname,signature)values(1,0,0,'','',?,?,?,?,?,?,'','')";

QVariantList companyValues() { return {"岚禾酒店宾馆（请填写您的公司名称）", "", "", "", "", "", ""}; }

// The id is passed separately from s.id because a restore may have to use a different free id.
QVariantList switchValues(const Switch &s, int id) {
  return {id, QString::fromUtf8(s.key), QString::fromUtf8(s.value), QString::fromUtf8(s.name),
          QString::fromUtf8(s.remark)};
}

QList<QVariantList> billRules() {
  // The example shows the first receipt number of the day the rule is made.
  const QString firstReceiptExample =
      QStringLiteral("SJ") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
  // Each list follows kRuleSql's column order: id, type, mark, code type, separator, start number,
  // example, table, date separator, notype. Only the receipt rule has notype set to -1.
  return {
      {1, "房间编号", "", "自定义", "", "001", "001", "aa_goods", 0, 0},
      {2, "客户编号", "KH", "自定义", "", "0001", "KH0001", "aa_company", 0, 0},
      {3, "员工编号", "YG", "自定义", "", "001", "YG001", "aa_staff", 0, 0},
      {4, "收据编号", "SJ", "年月日", "", "0001", firstReceiptExample, "ss_sale", 0, -1},
  };
}

QVariantList smsConfigValues() {
  return {"尊敬的<客户名称>，您好！您的收据<单据编号>已开具，实收金额<实收金额>元。",
          "<客户名称>您好，感谢您入住公司简称，本次消费<实收金额>元。",
          "",
          "",
          "",
          "房号<房号>，<入住时间>至<退房时间>，房费<房费>元；"};
}

// The first column of the first row, or an invalid value; *ok false on an error.
QVariant firstValue(QSqlDatabase db, const QString &sql, const QVariantList &values, bool *ok, QString *error) {
  // *ok is only ever set to false, never back to true, so one flag can collect the failures of
  // several calls. A query that runs but returns no row gives an invalid QVariant, and callers use
  // isValid() to test whether a row exists.
  QSqlQuery q(db);
  if (!q.prepare(sql)) {
    *ok = false;
    if (error) *error = q.lastError().text();
    return {};
  }
  for (const QVariant &v : values) q.addBindValue(v);
  if (!q.exec()) {
    *ok = false;
    if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]");
    return {};
  }
  return q.next() ? q.value(0) : QVariant();
}

}  // namespace

// The staff row takes staffid 1, and the xt_tablekey row for aa_staff records 1 as its maxkey. The
// administrator's password is empty, which HasLoginAdministrator accepts.
bool InsertSeedRows(QSqlDatabase db, QString *error) {
  const QString staffSql = QStringLiteral(
      "insert into aa_staff(staffid,tablecode,name,namecode,type,loginflag,loginpwd,idlemin,printpreview,"
      "defaultprint)values(?,?,?,?,?,?,?,?,?,?)");
  if (!insert(db, staffSql, {1, "001", "管理员", "GLY", "管理员", -1, "", 0, -1, 0}, error)) return false;
  if (!insert(db, QStringLiteral("insert into xt_tablekey(tablename,maxkey)values(?,?)"), {"aa_staff", 1}, error))
    return false;
  if (!insert(db, QString::fromLatin1(kLoginSql), {"", ""}, error)) return false;
  if (!insert(db, QString::fromLatin1(kCompanySql), companyValues(), error)) return false;

  for (const QVariantList &r : billRules())
    if (!insert(db, QString::fromLatin1(kRuleSql), r, error)) return false;
  for (const Switch &s : kSwitches)
    if (!insert(db, QString::fromLatin1(kSwitchSql), switchValues(s, s.id), error)) return false;
  // Each loop stops at its first failing row. Rows already inserted are left for the caller's
  // transaction to keep or undo.
  if (!InsertGridSeedRows(db, error)) return false;
  if (!insert(db, QString::fromLatin1(kSmsConfigSql), smsConfigValues(), error)) return false;

  const QString styleSql = QStringLiteral(
      "insert into pr_printcfg(stylename,MydefineName,PrintFile,defaultstyle,DefaultName,curno)values(?,?,?,?,?,?)");
  if (!insert(db, styleSql, {"A4收据", "收据", "ss_sale1.fr3", -1, "收据", 1}, error)) return false;
  if (!insert(db, styleSql, {"二等分收据", "收据", "ss_sale2.fr3", 0, "收据", 2}, error)) return false;
  return true;
}

// ok is shared by the lambdas and the loops, and any failed lookup ends the function with false.
bool RestoreMissingFirstRows(QSqlDatabase db, QStringList *restored, QString *error) {
  bool ok = true;
  auto note = [restored](const QString &what) {
    if (restored) restored->append(what);
  };
  // When the count query fails, the invalid value converts to 0 and the table looks empty. Each
  // caller therefore tests ok before inserting.
  auto isEmpty = [&](const char *table) {
    return firstValue(db, QStringLiteral("select count(*) from ") + QLatin1String(table), {}, &ok, error).toInt() == 0;
  };

  // Rules are matched by billconfigid and switches by cfgkey. A present row is never updated.
  for (const QVariantList &r : billRules()) {
    const bool there =
        firstValue(db, QStringLiteral("select 1 from xt_billconfig where billconfigid=?"), {r[0]}, &ok, error)
            .isValid();
    if (!ok) return false;
    if (there) continue;
    if (!insert(db, QString::fromLatin1(kRuleSql), r, error)) return false;
    note(QStringLiteral("编号规则“%1”").arg(r[1].toString()));
  }

  for (const Switch &s : kSwitches) {
    const QString key = QString::fromUtf8(s.key);
    const bool there =
        firstValue(db, QStringLiteral("select 1 from xt_accountset where cfgkey=?"), {key}, &ok, error).isValid();
    if (!ok) return false;
    if (there) continue;
    // Screens address some switches by id; a taken id gives way to a new one.
    const bool idTaken =
        firstValue(db, QStringLiteral("select 1 from xt_accountset where accountsetid=?"), {s.id}, &ok, error)
            .isValid();
    // Example: if id 4 already belongs to another key and the highest id is 20, the switch is
    // inserted as 21. A failure of either lookup leaves ok false, which the check below catches
    // before any insert.
    const int id =
        idTaken
            ? firstValue(db, QStringLiteral("select max(accountsetid)+1 from xt_accountset"), {}, &ok, error).toInt()
            : s.id;
    if (!ok) return false;
    if (!insert(db, QString::fromLatin1(kSwitchSql), switchValues(s, id), error)) return false;
    note(QStringLiteral("系统设置“%1”").arg(QString::fromUtf8(s.name)));
  }

  QStringList grids;
  if (!RestoreMissingGridRows(db, &grids, error)) return false;
  for (const QString &g : grids) note(QStringLiteral("表格列设置“%1”").arg(g));

  if (isEmpty("xt_userloginpwd")) {
    // The !ok guard stops an insert when the count itself failed.
    if (!ok || !insert(db, QString::fromLatin1(kLoginSql), {"", ""}, error)) return false;
    note(QStringLiteral("登录记忆"));
  }
  if (isEmpty("xt_userinfo")) {
    if (!ok || !insert(db, QString::fromLatin1(kCompanySql), companyValues(), error)) return false;
    note(QStringLiteral("公司信息"));
  }
  if (isEmpty("sm_smsconfig")) {
    if (!ok || !insert(db, QString::fromLatin1(kSmsConfigSql), smsConfigValues(), error)) return false;
    note(QStringLiteral("短信设置"));
  }
  // True here also means every lookup succeeded, since any failure returned earlier.
  return ok;
}
