#pragma once
// Wall-clock time in milliseconds since the epoch, behind an interface so that token expiry,
// timers and time-based codes can be tested at any moment.
#include <cstdint>

namespace zandrel {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t nowMs() const override;
};

}  // namespace zandrel
