#pragma once
// The version line of the About box: major.minor.release.build (the build
// with at least four digits) followed by "(Build" + CurrentSession().buildNo + ")".
#include <QString>

// From a version such as "24.0.0.0"; missing parts count as 0, and text that
// is no version at all gives "24.0.0.0".
QString VersionText(const QString &applicationVersion, int buildNo);
