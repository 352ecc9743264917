#include "worker_pool.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace zandrel::host {

namespace {

void runTask(gpointer data, gpointer /*userData*/) {
  std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
  (*task)();
}

struct Drain {
  GThreadPool* pool;
  std::atomic<bool> done{false};
};

}  // namespace

WorkerPool::WorkerPool(unsigned maxThreads) {
  GError* error = nullptr;
  pool_ = g_thread_pool_new(runTask, nullptr, static_cast<gint>(maxThreads), FALSE, &error);
  if (pool_ == nullptr) {
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("Could not start worker threads: " + message);
  }
}

WorkerPool::~WorkerPool() {
  if (pool_ != nullptr) g_thread_pool_free(pool_, TRUE, TRUE);
}

void WorkerPool::submit(std::function<void()> task) {
  auto* heapTask = new std::function<void()>(std::move(task));
  GError* error = nullptr;
  if (!g_thread_pool_push(pool_, heapTask, &error)) {
    // Only fails when no thread can be made at all; run it here rather than lose the reply.
    g_clear_error(&error);
    runTask(heapTask, nullptr);
  }
}

void WorkerPool::drainWhileIteratingUi() {
  if (pool_ == nullptr) return;
  Drain drain{pool_};
  pool_ = nullptr;
  GThread* joiner = g_thread_new(
      "zandrel-drain",
      [](gpointer data) -> gpointer {
        auto* state = static_cast<Drain*>(data);
        g_thread_pool_free(state->pool, TRUE, TRUE);
        state->done = true;
        g_main_context_wakeup(g_main_context_default());
        return nullptr;
      },
      &drain);
  // Held across the loop so this stays the UI thread between iterations too.
  g_main_context_acquire(g_main_context_default());
  while (!drain.done) g_main_context_iteration(g_main_context_default(), TRUE);
  g_main_context_release(g_main_context_default());
  g_thread_join(joiner);
}

}  // namespace zandrel::host
