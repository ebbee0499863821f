// Runs a fuzz driver once over every file of the folders (or files) named on
// the command line, so the suite replays the corpus and the reproducers of
// faults found earlier without a fuzzing engine.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "fuzztarget.h"

int main(int argc, char **argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    QStringList files;
    if (QFileInfo(arg).isDir()) {
      QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) files << it.next();
    } else {
      files << arg;
    }
    files.sort();
    for (const QString &path : files) {
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 2;
      }
      const QByteArray bytes = f.readAll();
      std::fprintf(stderr, "%s\n", qPrintable(path));
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
      ++inputs;
    }
  }
  std::fprintf(stderr, "%d inputs, no crash\n", inputs);
  return inputs > 0 ? 0 : 1;
}
