/*
 * Drops three file-permission capabilities from the thread's effective set through raw capget and
 * capset, and the destructor restores both saved effective words.
 */
#include "support/nofileoverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// All three capabilities are below 32, so they sit in the first data word.
constexpr unsigned bit(int cap) { return 1u << (cap % 32); }
}  // namespace

WithoutFileOverride::WithoutFileOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return;
  effective_[0] = data[0].effective;
  effective_[1] = data[1].effective;
  data[0].effective &= ~(bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH) | bit(CAP_FOWNER));
  // None of the three was held, as for an ordinary user, so changed_ stays false.
  if (data[0].effective == effective_[0]) return;
  changed_ = syscall(SYS_capset, &header, data) == 0;
}

WithoutFileOverride::~WithoutFileOverride() {
  if (!changed_) return;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return;
  data[0].effective = effective_[0];
  data[1].effective = effective_[1];
  syscall(SYS_capset, &header, data);
}
