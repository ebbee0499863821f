/*
 * Defines the process-wide globals with their start-up defaults, and helpers that build paths
 * under AppPath.
 */
#include "app/runtime.h"

QString AppPath;
int BuildNo = 2017052401;
QString OpName;
QString OpType;
int OpIdleMin = 0;
bool OpPrintPreview = false;
bool OpDefaultPrint = false;
bool LoginOK = false;
bool MainShown = false;

QString CompanyName;
QString CompanyLinkman;
QString CompanyZip;
QString CompanyAdr;
QString CompanyPhone;
QString CompanyFax;

QString DataFilePath() { return AppFile(QString::fromUtf8(kDataFileName)); }

QString AppFile(const QString &relative) { return AppPath + QLatin1Char('/') + relative; }

// A substring test, so any staff type containing the word counts.
bool IsAdministrator() { return OpType.contains(QStringLiteral("管理员")); }
