#pragma once
// Writes a picture as a PNG file in one step: the old file stays whole until
// the new one is complete.
#include <QString>

class QImage;

// False with a reason in *error (folder missing, no right to write, disk full).
bool SavePngFile(const QImage &image, const QString &path, QString *error);
