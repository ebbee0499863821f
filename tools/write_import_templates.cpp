// Writes the import template workbooks into a folder (the build lays them
// under the program directory's Template/). Usage: write_import_templates DIR
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "masterdata/import/importkinds.h"
#include "masterdata/import/importtemplates.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: write_import_templates DIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  for (const ImportKind &kind : ImportKinds()) {
    const QString path = dir.filePath(kind.templateName);
    if (QFileInfo::exists(path)) continue;  // keep a template the user edited
    QString error;
    if (!WriteImportTemplate(kind.mode, path, &error)) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
      return 1;
    }
  }
  return 0;
}
