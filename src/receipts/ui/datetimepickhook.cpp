/*
 * Holds one shared picker hook for the whole process. Running it with no hook installed returns an
 * empty string.
 */
#include "receipts/ui/datetimepickhook.h"

namespace {
EntryDateTimePicker &picker() {
  static EntryDateTimePicker p;
  return p;
}
}  // namespace

void SetEntryDateTimePicker(EntryDateTimePicker p) { picker() = std::move(p); }

QString RunEntryDateTimePicker(int kind, QWidget *box) { return picker() ? picker()(kind, box) : QString(); }
