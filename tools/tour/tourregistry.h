#pragma once
// Screens for the screenshot tour (scripts/tour.sh). Each area registers a
// factory per screen; the tour shows the widget offscreen against a
// throw-away data directory with sample data, grabs it to a PNG and closes it.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

struct TourShot {
  QString name;                     // file name without extension, e.g. "02_login"
  std::function<QWidget *()> make;  // creates the widget, already filled
};

void RegisterTourShot(const QString &name, std::function<QWidget *()> make);
const QList<TourShot> &TourShots();
