/*
 * Keeps listener pairs in one static list; constructing a DataFileChange runs each before callback
 * in the order added, destroying it runs each after callback, skipping empty ones.
 */
#include "data/datafilewatch.h"

#include <QList>
#include <utility>

namespace {
struct Watch {
  std::function<void()> before;
  std::function<void()> after;
};
QList<Watch> &watches() {
  static QList<Watch> list;
  return list;
}
}  // namespace

void AddDataFileWatch(std::function<void()> beforeChange, std::function<void()> afterChange) {
  watches().append({std::move(beforeChange), std::move(afterChange)});
}

DataFileChange::DataFileChange() {
  for (const Watch &w : watches())
    if (w.before) w.before();
}

DataFileChange::~DataFileChange() {
  for (const Watch &w : watches())
    if (w.after) w.after();
}
