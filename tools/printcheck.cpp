// Renders every template of a folder with the long-name receipt into an
// output folder (PDF + JSON per template), for tools/check_print.py.
// Usage: printcheck <template folder> <output folder>
#include <QApplication>
#include <QDir>
#include <QTextStream>

#include "printing/printcheck.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream err(stderr);
  if (args.size() != 3) {
    err << "usage: printcheck <template folder> <output folder>\n";
    return 2;
  }
  const QDir templates(args[1]);
  const QStringList files = templates.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
  if (files.isEmpty()) {
    err << "no templates in " << args[1] << "\n";
    return 2;
  }
  QDir().mkpath(args[2]);
  int failures = 0;
  for (const QString &file : files) {
    QString error;
    if (!WritePrintCheck(templates.filePath(file), args[2], &error)) {
      err << file << ": " << error << "\n";
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
