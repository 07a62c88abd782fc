// While one of these is alive, the superuser's power to write where the file modes forbid it
// (CAP_DAC_OVERRIDE) is set aside on this thread, so that a test of an unwritable folder means the
// same for every user. For any other user it does nothing.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kerovan::testing {

class WithoutWriteOverride {
 public:
  WithoutWriteOverride() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    active_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutWriteOverride() {
    if (active_) syscall(SYS_capset, &header_, saved_);
  }
  WithoutWriteOverride(const WithoutWriteOverride&) = delete;
  WithoutWriteOverride& operator=(const WithoutWriteOverride&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool active_ = false;
};

}  // namespace kerovan::testing
