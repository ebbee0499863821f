#pragma once
// The company store: the current xt_userinfo row (CompanyInfo, the one with
// the highest userinfoid).
#include <QString>

#include "core/session.h"

// The placeholder word of the installed data file; a name containing it is
// not a real company name.
inline constexpr const char *kPlaceholderCompanyWord = "岚禾";

// Reads the current row. False when the table is empty or can't be read.
bool LoadCompanyInfo(CompanyInfo *info);

// The message that refuses this company name, or empty text when it is fine.
QString CompanyNameProblem(const QString &name);

// Edits the current row in place, or appends one when the table is empty.
bool SaveCompanyInfo(const CompanyInfo &info);

// True when an administrator should be asked for the company at start-up:
// the operator is an administrator and the current company name still holds
// the placeholder word. An empty table asks nothing.
bool CompanyPromptNeeded();
