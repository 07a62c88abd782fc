// A pthread_atfork child handler that asks the kernel for SIGKILL when the parent goes.
#include "platform/ForkedChildren.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <mutex>

namespace kerovan::platform {

namespace {

// Set in the forking thread just before each fork; glibc runs the handlers of one fork at a time.
pid_t forkingProcess = 0;
bool forkedByMainThread = false;

void BeforeFork() {
  forkingProcess = getpid();
  forkedByMainThread = gettid() == forkingProcess;
}

void InChild() {
  if (!forkedByMainThread) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the line above: then no signal will ever come.
  if (getppid() != forkingProcess) _exit(1);
}

}  // namespace

void EndForkedChildrenWithProcess() {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(BeforeFork, nullptr, InChild); });
}

}  // namespace kerovan::platform
