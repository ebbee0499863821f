#pragma once
// Process-wide run-time values: where the program lives and who is logged in.
// They are set by start-up and the login dialog and read everywhere.
#include <QString>

extern QString AppPath;       // program directory, no trailing separator
extern int BuildNo;           // shown by the About box
extern QString OpName;        // aa_staff.name of the operator
extern QString OpType;        // aa_staff.type; contains "管理员" for administrators
extern int OpIdleMin;         // idle minutes before the screen locks; <= 0 off
extern bool OpPrintPreview;   // preview before printing a receipt
extern bool OpDefaultPrint;   // print right after saving a receipt
extern bool LoginOK;
extern bool MainShown;

// Company information of the current xt_userinfo row, loaded by the main window.
extern QString CompanyName;
extern QString CompanyLinkman;
extern QString CompanyZip;
extern QString CompanyAdr;
extern QString CompanyPhone;
extern QString CompanyFax;

inline constexpr const char *kAppTitle = "岚禾酒店宾馆收据打印软件24.0";
inline constexpr const char *kDataFileName = "zeldata24.0.sqlite";
inline constexpr const char *kEditionName = "客栈版";
inline constexpr const char *kMakerWebAddress = "http://www.example.com";

QString DataFilePath();        // AppPath + "/zeldata24.0.sqlite"
QString AppFile(const QString &relative);  // AppPath + "/" + relative
bool IsAdministrator();         // OpType contains "管理员"
