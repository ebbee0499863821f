#pragma once
// The offscreen platform with a screen of a chosen size, so that the tour and
// the geometry test see what a 1024 × 768 or 1366 × 768 display shows. Call
// before the application object exists.
#include <QSize>
#include <QString>

// Writes the platform's screen description into `folder` and selects the
// offscreen platform with it. False when the file cannot be written.
bool UseOffscreenScreen(const QSize &size, const QString &folder);

// "1024x768" → 1024 × 768; an invalid size for anything else.
QSize ParseScreenSize(const QString &text);
