#pragma once
// A clock that stands still until the test moves it; it starts at the real time so that servers
// and tokens agree with it until then.
#include <atomic>
#include <chrono>

#include "platform/clock.h"

namespace zandrel::test {

class ManualClock final : public Clock {
 public:
  ManualClock() : now_(SystemClock().nowMs()) {}
  std::int64_t nowMs() const override { return now_.load(); }
  void set(std::int64_t ms) { now_.store(ms); }
  void advance(std::chrono::milliseconds by) { now_.fetch_add(by.count()); }

 private:
  std::atomic<std::int64_t> now_;
};

}  // namespace zandrel::test
