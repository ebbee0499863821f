/*
 * Loads Qt's Chinese catalogue, trying the per-module file before the older bundled one. The
 * translator is parented to the application so it lives as long as the application does; it is
 * deleted when neither file loads.
 */
#include "app/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtChineseTranslations(QCoreApplication &app) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto *translator = new QTranslator(&app);
  // qt_zh_CN is the older catalogue that bundles qtbase's texts.
  if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) || translator->load(QStringLiteral("qt_zh_CN"), folder))
    return QCoreApplication::installTranslator(translator);
  delete translator;
  return false;
}
