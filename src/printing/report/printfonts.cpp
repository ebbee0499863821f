#include "printing/report/printfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace report {

namespace {

// Faces from Debian packages installed by scripts/setup.sh: a Ming (Song)
// face, a Kai face and a Hei face, each with Latin letters and digits.
const char *const kSongFace = "AR PL UMing CN";
const char *const kKaiFace = "AR PL UKai CN";
const char *const kHeiFace = "WenQuanYi Micro Hei";

struct FamilyMapping {
  const char *templateName;
  const char *face;
};

const FamilyMapping kMappings[] = {
    {"宋体", kSongFace},  {"SimSun", kSongFace},      {"新宋体", kSongFace},     {"NSimSun", kSongFace},
    {"仿宋", kSongFace},  {"仿宋_GB2312", kSongFace}, {"FangSong", kSongFace},   {"Times New Roman", kSongFace},
    {"Serif", kSongFace}, {"楷体", kKaiFace},         {"楷体_GB2312", kKaiFace}, {"KaiTi", kKaiFace},
    {"黑体", kHeiFace},   {"SimHei", kHeiFace},       {"微软雅黑", kHeiFace},    {"Microsoft YaHei", kHeiFace},
    {"Arial", kHeiFace},  {"Tahoma", kHeiFace},       {"Sans", kHeiFace},
};

bool Installed(const QString &family) {
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

// The face, or the Song face when it is missing, or empty when neither is.
QString AvailableFace(const char *face) {
  const QString f = QString::fromUtf8(face);
  if (Installed(f)) return f;
  const QString song = QString::fromUtf8(kSongFace);
  return Installed(song) ? song : QString();
}

}  // namespace

QString InstalledFamily(const QString &templateFamily) {
  const QString name = templateFamily.trimmed();
  for (const FamilyMapping &m : kMappings)
    if (name.compare(QString::fromUtf8(m.templateName), Qt::CaseInsensitive) == 0) {
      const QString face = AvailableFace(m.face);
      return face.isEmpty() ? name : face;
    }
  if (!name.isEmpty() && Installed(name)) return name;
  const QString song = AvailableFace(kSongFace);
  return song.isEmpty() ? name : song;
}

void InstallFontSubstitutions() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const FamilyMapping &m : kMappings) {
    const QString name = QString::fromUtf8(m.templateName);
    const QString face = AvailableFace(m.face);
    if (!face.isEmpty() && !Installed(name)) QFont::insertSubstitution(name, face);
  }
}

}  // namespace report
