#include "widgets/helperforms.h"

#include <QCoreApplication>
#include <QPointer>

#include "widgets/importprocess.h"
#include "widgets/myhint.h"
#include "widgets/sharecontrol.h"

namespace {
QPointer<TForm_XT_MyHint> g_hint;
QPointer<TForm_Importprocess> g_progress;
QPointer<TForm_XT_ShareControl> g_share;

// Top-level windows without a parent: delete them while the application
// object still exists.
void deleteHelperForms() {
  delete g_hint.data();
  delete g_progress.data();
  delete g_share.data();
}

void registerCleanupOnce() {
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

TForm_XT_MyHint *Form_XT_MyHint() { return ensure(g_hint); }
TForm_Importprocess *Form_Importprocess() { return ensure(g_progress); }
TForm_XT_ShareControl *Form_XT_ShareControl() { return ensure(g_share); }

void CreateHelperForms() {
  Form_XT_ShareControl();
  Form_XT_MyHint();
  Form_Importprocess();
}
