// The protections are checked in a forked child: once set they cannot be undone, and the test
// process itself should stay dumpable for debugging.
#include "platform/process_hardening.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zandrel {
namespace {

// Bit flags the child reports through its exit status.
constexpr int kCoreLimitNotZero = 1;
constexpr int kStillDumpable = 2;
constexpr int kCoreLimitCanBeRaised = 4;

int checkInChild() {
  disableCoreDumpsAndTracing();
  int failures = 0;
  rlimit core{};
  if (getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_cur != 0 || core.rlim_max != 0) failures |= kCoreLimitNotZero;
  if (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) failures |= kStillDumpable;
  // The hard limit is zero too, so nothing later in the process (a library, say) can turn core
  // files back on without privileges.
  const rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
  if (geteuid() != 0 && setrlimit(RLIMIT_CORE, &raised) == 0) failures |= kCoreLimitCanBeRaised;
  return failures;
}

TEST(ProcessHardening, TurnsOffCoreFilesAndTracing) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(checkInChild());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status) & kCoreLimitNotZero, 0) << "core file limit not zero";
  EXPECT_EQ(WEXITSTATUS(status) & kStillDumpable, 0) << "process still dumpable";
  EXPECT_EQ(WEXITSTATUS(status) & kCoreLimitCanBeRaised, 0) << "core file limit could be raised again";
}

}  // namespace
}  // namespace zandrel
