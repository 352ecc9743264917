/*
 * Reads the wall clock as Unix-epoch milliseconds.
 */
#include <chrono>

#include "platform/clock.h"

namespace zandrel {

std::int64_t SystemClock::nowMs() const {
  using namespace std::chrono;
  // Can jump backwards when the system time is set.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace zandrel
