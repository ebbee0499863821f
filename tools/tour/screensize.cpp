/*
 * Prepares Qt's offscreen platform with a single screen of a chosen size. It writes a JSON screen
 * configuration into a folder and points QT_QPA_PLATFORM at it. ParseScreenSize turns "WxH" text
 * into that size. UseOffscreenScreen must run before the application object exists.
 */
#include "tour/screensize.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool UseOffscreenScreen(const QSize &size, const QString &folder) {
  // A fixed 96 DPI and a device pixel ratio of 1 keep window pixels equal to the requested width
  // and height.
  const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("Screen")},
                           {QStringLiteral("x"), 0},
                           {QStringLiteral("y"), 0},
                           {QStringLiteral("width"), size.width()},
                           {QStringLiteral("height"), size.height()},
                           {QStringLiteral("logicalDpi"), 96},
                           {QStringLiteral("logicalBaseDpi"), 96},
                           {QStringLiteral("dpr"), 1}};
  const QJsonObject config{{QStringLiteral("synchronousWindowSystemEvents"), false},
                           {QStringLiteral("windowFrameMargins"), true},
                           {QStringLiteral("screens"), QJsonArray{screen}}};
  // The size is part of the name, so a 1366 × 768 screen writes offscreen-1366x768.json and
  // different sizes don't overwrite each other.
  const QString path =
      QDir(folder).filePath(QStringLiteral("offscreen-%1x%2.json").arg(size.width()).arg(size.height()));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.write(QJsonDocument(config).toJson());
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
  return true;
}

QSize ParseScreenSize(const QString &text) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return {};
  bool okW = false, okH = false;
  const QSize size(parts[0].toInt(&okW), parts[1].toInt(&okH));
  // Zero, negative or non-numeric parts give an invalid QSize; "1024x" fails because toInt of
  // empty text fails.
  return okW && okH && size.width() > 0 && size.height() > 0 ? size : QSize();
}
