#pragma once
// The window, the web view and every GTK call live on the thread that runs the default GLib main
// context. Work finished elsewhere comes back through these helpers.
#include <functional>
#include <future>
#include <stdexcept>
#include <type_traits>

namespace zandrel::host {

// True on the thread that currently runs the default main context.
bool isUiThread();

// Queues `task` to run on the UI thread; returns at once. Safe from any thread.
void runOnUiThread(std::function<void()> task);

// Runs `task` on the UI thread and waits for its result (or exception). Runs it directly when
// already there. Never call it from the UI thread with a task that waits for a worker.
template <typename Task>
auto callOnUiThread(Task task) -> std::invoke_result_t<Task> {
  using Result = std::invoke_result_t<Task>;
  if (isUiThread()) return task();
  auto promise = std::make_shared<std::promise<Result>>();
  auto future = promise->get_future();
  runOnUiThread([promise, &task] {
    try {
      if constexpr (std::is_void_v<Result>) {
        task();
        promise->set_value();
      } else {
        promise->set_value(task());
      }
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
  return future.get();
}

}  // namespace zandrel::host
