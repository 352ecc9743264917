#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zandrel {

namespace {

// Below every normal thread, above the idle ones.
constexpr int kBackgroundNice = 10;

}  // namespace

void lowerCurrentThreadPriority() {
  // On Linux a nice value belongs to the thread, named by its kernel thread id.
  const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
  (void)::setpriority(PRIO_PROCESS, thread, kBackgroundNice);
}

}  // namespace zandrel
