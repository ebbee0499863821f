#pragma once
// Where the help menu, the login dialog and the release history point: the
// maker's pages and mail address, read from config.ini section "Other"
// (HomePage, FeedbackPage, ServiceEmail). All are empty until the installer
// fills them in; an empty address means the command is not set up.
#include <QString>
#include <QUrl>

struct HelpAddresses {
  QUrl homePage;      // 常见问题, 最新功能, 官方网站 and the login dialog's link
  QUrl feedbackPage;  // 在线反馈
  QString serviceEmail;
};

HelpAddresses HelpAddressesFromConfig();

// The message shown instead of opening an address that is not set up;
// key is the config.ini key the administrator has to fill in.
QString NotSetUpText(const QString &what, const QString &key);
