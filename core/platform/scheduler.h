#pragma once
// Runs work later or in the background: toast expiry, clipboard clearing, background syncs.
// One worker thread keeps the timers; background work runs on short-lived threads so a slow sync
// never delays a timer. Destruction cancels pending timers and waits for running work.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zandrel {

class Scheduler {
 public:
  using TimerId = std::uint64_t;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  TimerId after(std::chrono::milliseconds delay, std::function<void()> work);
  // Does nothing when the timer has fired or was cancelled already.
  void cancel(TimerId id);
  // Runs the work on its own thread, now.
  void background(std::function<void()> work);
  // Waits until no background work is running (tests, shutdown).
  void drainBackground();

 private:
  void timerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable backgroundDone_;
  std::multimap<std::chrono::steady_clock::time_point, std::pair<TimerId, std::function<void()>>> timers_;
  TimerId nextId_ = 1;
  int runningBackground_ = 0;
  bool stopping_ = false;
  std::thread timerThread_;
};

}  // namespace zandrel
