#pragma once
// Templates name Windows fonts (宋体, 黑体, Arial …). This maps them onto the
// faces installed with the program, so a memo prints in one typeface that
// holds both its Chinese and its Latin characters, and the PDF embeds it.
#include <QString>

namespace report {

// The installed family that prints a template's font family; the family
// itself when it is installed and not mapped, else the Song face.
QString InstalledFamily(const QString &templateFamily);

// Registers the Windows names as substitutions of the installed faces, for
// screens that show template fonts. Safe to call more than once.
void InstallFontSubstitutions();

}  // namespace report
