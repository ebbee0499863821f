#include "core/queryhooks.h"

// One lazily built hooks object, every hook empty until set.
ReceiptQueryHooks &QueryHooks() {
  static ReceiptQueryHooks hooks;
  return hooks;
}
