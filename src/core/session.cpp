/*
 * Keeps one process-wide session; every program file path is built from its appPath, which must be
 * set before any path is asked for.
 */
#include "core/session.h"

Session &CurrentSession() {
  static Session session;
  return session;
}

QString DataFilePath() { return AppFile(QString::fromUtf8(kDataFileName)); }

QString AppFile(const QString &relative) { return CurrentSession().appPath + QLatin1Char('/') + relative; }

bool IsAdministrator() { return CurrentSession().operatorType.contains(QStringLiteral("管理员")); }
