/*
 * Keeps the registered tour shots in one function-local static list, in registration order.
 */
#include "tour/tourregistry.h"

namespace {
QList<TourShot> &shots() {
  static QList<TourShot> s;
  return s;
}
}  // namespace

void RegisterTourShot(const QString &name, std::function<QWidget *()> make) { shots().append({name, make}); }
const QList<TourShot> &TourShots() { return shots(); }
