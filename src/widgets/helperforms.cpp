/*
 * Holds the shared helper windows in guarded pointers and creates each one on its first request.
 * The first request also registers, once, a post routine that deletes whichever windows still
 * exist at shutdown. A window deleted earlier leaves its pointer null and is created again on the
 * next request.
 */
#include "widgets/helperforms.h"

#include <QCoreApplication>
#include <QPointer>

#include "widgets/batchprogresswindow.h"
#include "widgets/busyhintwindow.h"
#include "widgets/sharedimagelists.h"

namespace {
QPointer<BusyHintWindow> g_hint;
QPointer<BatchProgressWindow> g_progress;
QPointer<SharedImageLists> g_share;

// Top-level windows without a parent: delete them while the application
// object still exists.
void deleteHelperForms() {
  delete g_hint.data();
  delete g_progress.data();
  delete g_share.data();
}

void registerCleanupOnce() {
  // The static's initialiser runs only once, so the post routine is added a single time.
  static const bool registered = [] {
    qAddPostRoutine(deleteHelperForms);
    return true;
  }();
  Q_UNUSED(registered);
}

template <typename T>
T *ensure(QPointer<T> &slot) {
  registerCleanupOnce();
  if (!slot) slot = new T;
  return slot.data();
}
}  // namespace

BusyHintWindow *TheBusyHintWindow() { return ensure(g_hint); }
BatchProgressWindow *TheBatchProgressWindow() { return ensure(g_progress); }
SharedImageLists *TheImageLists() { return ensure(g_share); }

void CreateHelperForms() {
  TheImageLists();
  TheBusyHintWindow();
  TheBatchProgressWindow();
}
