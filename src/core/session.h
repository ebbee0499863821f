#pragma once
// The running program's session: where the program lives, who is logged in
// and the company of the current xt_userinfo row. Start-up, the login dialog
// and the main window fill it in; everything else reads it through
// CurrentSession().
#include <QString>

#include "core/programinfo.h"
#include "core/receiptlayout.h"

// The company (or person) the data belongs to: the current xt_userinfo row,
// the one with the highest userinfoid. The company store (admin/companyinfo.h)
// reads and writes it; the main window keeps the session's copy current.
struct CompanyInfo {
  QString name;  // username
  QString linkman;
  QString phone;
  QString fax;
  QString zip;
  QString address;  // adr
  QString remark;
};

// The receipt the query asks the entry window to copy ("复制单据") and its
// layout.
struct ReceiptToCopy {
  qint64 saleId = 0;
  ReceiptLayout layout = ReceiptLayout::Detail;
};

struct Session {
  QString appPath;              // program directory, no trailing separator
  int buildNo = 2017052401;     // shown by the About box
  QString operatorName;         // aa_staff.name of the operator
  QString operatorType;         // aa_staff.type; contains "管理员" for administrators
  int idleMinutes = 0;          // idle minutes before the screen locks; <= 0 off
  bool printPreview = false;    // preview before printing a receipt
  bool printAfterSave = false;  // print right after saving a receipt
  bool loggedIn = false;
  bool mainShown = false;
  CompanyInfo company;
  ReceiptToCopy receiptToCopy;
};

Session &CurrentSession();

QString DataFilePath();                    // appPath + "/zeldata24.0.sqlite"
QString AppFile(const QString &relative);  // appPath + "/" + relative
bool IsAdministrator();                    // operatorType contains "管理员"
