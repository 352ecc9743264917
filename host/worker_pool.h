#pragma once
// Threads for commands that wait (network, disk, the user in a dialog), so the UI thread never
// blocks. Tasks must not throw; they report through their own reply.
#include <glib.h>

#include <functional>

namespace zandrel::host {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned maxThreads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> task);
  // Called on the UI thread when the window is gone: waits for running tasks while keeping the
  // main context turning, so that tasks which wait for the UI thread can still finish. Queued
  // tasks that have not started are dropped.
  void drainWhileIteratingUi();

 private:
  GThreadPool* pool_;
};

}  // namespace zandrel::host
