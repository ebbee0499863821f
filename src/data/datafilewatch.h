#pragma once
// Code that keeps a connection of its own to the data file (the SMS worker)
// is told before the file is replaced or emptied (restore, repair, clear)
// and again afterwards, when the file in place is open on the shared
// connection. Listeners run on the user-interface thread.
#include <functional>

void AddDataFileWatch(std::function<void()> beforeChange, std::function<void()> afterChange);

// Tells every listener; the guard's end tells them the change is over,
// whatever its outcome.
class DataFileChange {
 public:
  DataFileChange();
  ~DataFileChange();
  DataFileChange(const DataFileChange &) = delete;
  DataFileChange &operator=(const DataFileChange &) = delete;
};
