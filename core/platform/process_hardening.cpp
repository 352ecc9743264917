#include "platform/process_hardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>

namespace zandrel {

void disableCoreDumpsAndTracing() {
  const rlimit noCore{0, 0};
  if (setrlimit(RLIMIT_CORE, &noCore) != 0) std::perror("zandrel: could not turn off core dumps");
  // Not dumpable also means other same-user processes may not ptrace us or read /proc/<pid>/mem.
  if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) std::perror("zandrel: could not turn off tracing");
}

}  // namespace zandrel
