/*
 * Creates and checks the program's data store. createSchemaObjects runs the definitions in kTables
 * and kIndexes, the per-engine indexes, the seed rows and the schema version stamp. CreateSchema
 * wraps that in one transaction for a data file, and CreateServerSchemaIfMissing does the same for
 * a server database under a schema lock. CreateDataFile builds a new SQLite file under a temporary
 * name and moves it into place only if no file appeared meanwhile. CheckDataFile refuses a store
 * whose program-table count is wrong or whose version is newer, and ProgramTableNames takes the
 * table names out of kTables.
 */
#include "data/schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "data/atomicrename.h"
#include "data/billnumbering.h"
#include "data/ownerfiles.h"
#include "data/passwordupgrade.h"
#include "data/schemacatalog.h"
#include "data/seeddata.h"
#include "data/sqldialect.h"

namespace {

// Yes/no columns hold -1 (yes) and 0 (no); amounts are REAL; dates are text
// "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss". A server takes the same definitions
// through ServerTableSql.
const char *const kTables[] = {
    "create table xt_tablekey(tablename text primary key, maxkey integer not null default 0)",
    "create table xt_log(logid integer primary key, opname text, opdate text, opcontent text,"
    " billcode text, billid integer default 0, logflag integer default 0)",
    "create table xt_userloginpwd(name text default '', pwd text default '')",
    "create table xt_userinfo(userinfoid integer primary key autoincrement, username text, linkman text,"
    " phone text, fax text, zip text, adr text, remark text)",
    "create table xt_billconfig(billconfigid integer primary key, billtype text, billmark text default '',"
    " codetype text, separator text default '', startno text, example text, tablename text,"
    " dateseparator integer default 0, notype integer default 0)",
    "create table xt_accountset(accountsetid integer primary key, cfgkey text, cfgvalues text, name text,"
    " remark text, typeflag integer default 0)",
    "create table ss_sale(saleid integer primary key, billtype integer default 0, billdate text,"
    " billcode text, opname text, companyname text, linkman text, phone text, adr text, idcard text,"
    " zgname text, kjname text, skrname text, skfsname text, remark text,"
    " amt real default 0, otheramt real default 0, yjamt real default 0, discamt real default 0,"
    " totalamt real default 0, factamt real default 0, cnamt text,"
    " f1 text, j1 text, y1 text, s1 text, b1 text, q1 text, w1 text, sw1 text, bw1 text, qw1 text,"
    " yy1 text, sy1 text, by1 text, qy1 text,"
    " printqty integer default 0, smsqty integer default 0)",
    "create table ss_saledetail(saledetailid integer primary key, saleid integer not null,"
    " tablecode text, indate text, outdate text, qty real default 0, unit_name text,"
    " price real default 0, amt real default 0, otheramt real default 0, yjamt real default 0,"
    " discamt real default 0, totalamt real default 0, factamt real default 0, remark text,"
    " f1 text, j1 text, y1 text, s1 text, b1 text, q1 text, w1 text, sw1 text, bw1 text, qw1 text,"
    " yy1 text, sy1 text, by1 text, qy1 text)",
    "create table pr_printcfg(RecID integer primary key autoincrement, stylename text, MydefineName text,"
    " PrintFile text, defaultstyle integer default 0, DefaultName text, curno integer default 0)",
    "create table g_config(recid integer primary key, gridname text, colno integer, colname text,"
    " colcaption text, colwidth integer, alignment integer default 0, defaultcaption text,"
    " defaultwidth integer, defaultcolno integer)",
    "create table aa_goodstype(goodstypeid integer primary key, parentid integer default -1, name text,"
    " namecode text, levelcode text, tablecode text)",
    "create table aa_companytype(companytypeid integer primary key, parentid integer default -1, name text,"
    " namecode text, levelcode text, tablecode text)",
    "create table aa_goods(goodsid integer primary key, tablecode text, name text, namecode text,"
    " goodstypeid integer default 0, floors text, unit_name text, price real default 0, remark text)",
    "create table aa_company(companyid integer primary key, tablecode text, name text, namecode text,"
    " companytypeid integer default 0, linkman text, phone text, adr text, idcard text, remark text)",
    "create table aa_unit(unitid integer primary key, name text, namecode text)",
    "create table aa_chargetype(chargetypeid integer primary key, name text, namecode text)",
    "create table aa_remark(remarkid integer primary key, name text, namecode text)",
    "create table aa_staff(staffid integer primary key, tablecode text, name text, namecode text, type text,"
    " loginflag integer default 0, loginpwd text, idlemin integer default 0,"
    " printpreview integer default 0, defaultprint integer default 0)",
    "create table sm_smsconfig(smsconfigid integer primary key, sendtype integer default 0,"
    " defaulttemplet integer default 0, webname text default '', webpwd text default '',"
    " templet1 text default '', templet2 text default '', templet3 text default '', templet4 text default '',"
    " templet5 text default '', templet6 text default '', companyname text default '', signature text default '')",
    "create table sm_sms(smsid integer primary key, opname text, createdate text, billstate integer default 0,"
    " sendtimes integer default 0, billtype integer default 0, content text, mobile text, linkman text,"
    " billcode text, referbilltype integer default 0, referbillid integer default 0, senddate text,"
    " senderror text)",
};

// Indexes for the lookups the screens make over large receipt stores.
const char *const kIndexes[] = {
    "create index ix_ss_sale_billdate on ss_sale(billdate)",
    "create unique index ux_ss_sale_billcode on ss_sale(billcode)",
    "create index ix_ss_sale_companyname on ss_sale(companyname)",
    "create index ix_ss_saledetail_saleid on ss_saledetail(saleid)",
    "create index ix_ss_saledetail_tablecode on ss_saledetail(tablecode)",
    "create index ix_xt_log_bill on xt_log(billid, logflag)",
    "create index ix_xt_log_opdate on xt_log(opdate)",
    "create index ix_aa_goods_tablecode on aa_goods(tablecode)",
    "create index ix_aa_company_tablecode on aa_company(tablecode)",
    "create index ix_aa_company_name on aa_company(name)",
    "create index ix_aa_staff_name on aa_staff(name)",
    "create index ix_aa_staff_tablecode on aa_staff(tablecode)",
    "create index ix_sm_sms_state on sm_sms(billstate, smsid)",
    "create index ix_g_config_grid on g_config(gridname, colno)",
};

// Runs one statement. On failure the error text gets the statement appended in brackets, so a
// failed creation points at the exact definition. error may be null, and false is returned either
// way.
bool run(QSqlQuery &q, const QString &sql, QString *error) {
  if (q.exec(sql)) return true;
  if (error) *error = q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]");
  return false;
}

}  // namespace

// The tables, indexes and first rows, inside the caller's transaction.
static bool createSchemaObjects(QSqlDatabase db, QString *error) {
  QSqlQuery q(db);
  // A Postgres connection gets each table definition rewritten by ServerTableSql, plus the
  // server-only statements. SQLite takes kTables as written.
  const bool server = EngineOf(db) == SqlEngine::Postgres;
  bool ok = true;
  // Because of ok && run(...), nothing more runs after the first failure, and *error keeps that
  // first failure.
  for (const char *sql : kTables)
    ok = ok && run(q, server ? ServerTableSql(QString::fromUtf8(sql)) : QString::fromUtf8(sql), error);
  for (const char *sql : kIndexes) ok = ok && run(q, QString::fromUtf8(sql), error);
  // CodeLengthIndexSql supplies further index statements chosen for the engine.
  for (const QString &sql : CodeLengthIndexSql(EngineOf(db))) ok = ok && run(q, sql, error);
  if (server)
    for (const QString &sql : ServerOnlySchemaSql()) ok = ok && run(q, sql, error);
  // Seed rows and the version stamp come last, after every table and index statement has
  // succeeded.
  ok = ok && InsertSeedRows(db, error);
  ok = ok && WriteSchemaVersion(db, kSchemaVersion, error);
  return ok;
}

// Every object is created in one transaction, so any failure rolls back and no half-made schema is
// left behind.
bool CreateSchema(QSqlDatabase db, QString *error) {
  if (!db.transaction()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  if (!createSchemaObjects(db, error)) {
    db.rollback();
    return false;
  }
  // A failed commit reports the database's own error, apart from any statement error.
  if (!db.commit()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  return true;
}

bool CreateServerSchemaIfMissing(QSqlDatabase db, bool *created, QString *error) {
  // Cleared first, so it stays false on every failure path and becomes true only when this call
  // made the tables.
  if (created) *created = false;
  if (!db.transaction()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  // Desks starting together on an empty database: one creates, the others
  // wait here and then find the tables.
  bool ok = LockServerSchema(db, error);
  int present = 0;
  // Creation runs only when none of the program tables exist. A partial set is left as it is here.
  ok = ok && CountProgramTables(db, &present, error);
  if (ok && present == 0) {
    ok = createSchemaObjects(db, error);
    if (ok && created) *created = true;
  }
  // A failure in the lock, the count or the creation rolls back the whole transaction.
  if (!ok) {
    db.rollback();
    return false;
  }
  if (!db.commit()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  return true;
}

// The temporary name adds the first 12 characters of a fresh UUID's hex form and .creating; for
// example, data.db becomes data.db.<12 hex>.creating.
bool CreateDataFile(const QString &path, QString *error) {
  // A name of its own, so two copies creating the file at once don't write
  // into one temporary file.
  const QString temp =
      path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".creating");
  // The file and its journal are the owner's from the first byte.
  const OwnerOnlyCreation ownerOnly;
  // A connection name unique to this call, so concurrent creations never share a Qt connection.
  const QString conn = QStringLiteral("create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = false;
  {
    // db lives in this inner scope so that its handle is gone before removeDatabase runs below,
    // which Qt needs in order to drop the connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
    db.setDatabaseName(temp);
    if (!db.open()) {
      if (error) *error = db.lastError().text();
    } else {
      // The schema is built in the temporary file; the target path is untouched until the rename.
      ok = CreateSchema(db, error);
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(conn);
  // Permissions are narrowed after the connection is closed and before the file appears under its
  // real name.
  if (ok && !RestrictToOwner(temp)) {
    if (error) *error = QStringLiteral("无法设置文件权限");
    ok = false;
  }
  if (ok) {
    // Never replaces a file that appeared meanwhile: the copy that got there
    // first made it, and it is the one to open.
    switch (RenameWithoutReplacing(temp, path)) {
      case NoReplaceRename::Renamed:
        return true;
      // Another copy won the race, so its file is kept, this temporary file is discarded and the
      // call still succeeds.
      case NoReplaceRename::TargetExists:
        QFile::remove(temp);
        return true;
      // Falls through to remove the temporary file and return false.
      case NoReplaceRename::Failed:
        if (error) *error = QStringLiteral("无法写入文件");
        ok = false;
        break;
    }
  }
  // Reached on every failure, so no .creating file is left behind by this call.
  QFile::remove(temp);
  return ok;
}

bool CheckDataFile(QSqlDatabase db, QString *error) {
  int present = 0;
  if (!CountProgramTables(db, &present, error)) return false;
  // Any count other than 6, higher or lower, refuses the store.
  if (present != 6) {
    if (error) *error = QStringLiteral("缺少必需的数据表");
    return false;
  }
  int version = 0;
  if (!ReadSchemaVersion(db, &version, error)) return false;
  // Older versions pass here; only a store written for a newer schema version is refused.
  if (version > kSchemaVersion) {
    if (error) *error = QStringLiteral("数据文件版本高于本程序，请升级程序");
    return false;
  }
  return true;
}

QStringList ProgramTableNames() {
  // Built once, on the first call, from the kTables definitions, so the list follows those
  // definitions without a second copy.
  static const QStringList names = [] {
    QStringList n;
    // Captures the word between "create table " and the opening parenthesis; for example, "create
    // table aa_unit(unitid ..." yields aa_unit.
    static const QRegularExpression name(QStringLiteral("^create table (\\w+)\\("));
    // The names come in kTables order, starting with xt_tablekey.
    for (const char *sql : kTables) n << name.match(QString::fromUtf8(sql)).captured(1);
    return n;
  }();
  return names;
}
