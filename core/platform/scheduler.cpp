/*
 * Runs timed work on one timer thread and background work on detached threads, with one mutex
 * guarding the timers, the stop flag and the count of running background tasks. The timer thread
 * sleeps until the earliest deadline and is woken when a timer is added or the scheduler stops.
 * Work runs with the mutex released, so it may itself add or cancel timers.
 */
#include "platform/scheduler.h"

#include <cstdio>
#include <exception>

namespace zandrel {

Scheduler::Scheduler() : timerThread_([this] { timerLoop(); }) {}

Scheduler::~Scheduler() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    timers_.clear();
  }
  wake_.notify_all();
  timerThread_.join();
  // Comes after the join because the last timer's work may itself have started background work.
  drainBackground();
}

Scheduler::TimerId Scheduler::after(std::chrono::milliseconds delay, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  TimerId id = nextId_++;
  timers_.emplace(std::chrono::steady_clock::now() + delay, std::make_pair(id, std::move(work)));
  wake_.notify_all();
  return id;
}

void Scheduler::cancel(TimerId id) {
  std::lock_guard lock(mutex_);
  // Timers are ordered by deadline, not by id, so the search is linear. Work the timer thread has
  // already taken out is not found and still runs.
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.first == id) {
      timers_.erase(it);
      return;
    }
  }
}

void Scheduler::background(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    // Counted before the thread starts, so a drain called right afterwards already waits for it.
    ++runningBackground_;
  }
  std::thread([this, work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "background task failed: %s\n", error.what());
    }
    std::lock_guard lock(mutex_);
    if (--runningBackground_ == 0) backgroundDone_.notify_all();
  }).detach();
}

void Scheduler::drainBackground() {
  std::unique_lock lock(mutex_);
  backgroundDone_.wait(lock, [this] { return runningBackground_ == 0; });
}

void Scheduler::timerLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (timers_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // A copy: the timer's node may be cancelled or cleared while this thread waits.
    const auto deadline = timers_.begin()->first;
    // A wake-up before the deadline starts over: with one timer due in 10 seconds, a new one due
    // in 1 second must shorten the wait.
    if (wake_.wait_until(lock, deadline) == std::cv_status::no_timeout) continue;
    auto next = timers_.begin();
    if (next == timers_.end() || next->first > std::chrono::steady_clock::now()) continue;
    auto work = std::move(next->second.second);
    timers_.erase(next);
    lock.unlock();
    try {
      work();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "timer task failed: %s\n", error.what());
    }
    lock.lock();
  }
}

}  // namespace zandrel
