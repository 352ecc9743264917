#pragma once
// For host tests: calls a command of a table as the bridge does, on the UI thread, and turns the
// main loop until its answer is in, recording the answer and the thread it arrived on.
#include <glib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "bridge/command_table.h"

namespace zandrel::host {

class RecordingReply final : public CommandReply {
 public:
  void resolve(const nlohmann::json& answer) override { record(answer, std::nullopt); }
  void reject(const std::string& message) override { record(std::nullopt, message); }

  bool answered() const { return answers_ > 0; }
  int answers() const { return answers_; }
  std::optional<nlohmann::json> value;
  std::optional<std::string> error;
  std::thread::id answeredOn;

 private:
  void record(std::optional<nlohmann::json> v, std::optional<std::string> e) {
    std::lock_guard lock(mutex_);
    value = std::move(v);
    error = std::move(e);
    answeredOn = std::this_thread::get_id();
    ++answers_;
    g_main_context_wakeup(g_main_context_default());
  }
  std::mutex mutex_;
  std::atomic<int> answers_{0};
};

inline std::shared_ptr<RecordingReply> dispatchAndWait(const CommandTable& table, std::string_view name,
                                                       const nlohmann::json& args) {
  auto reply = std::make_shared<RecordingReply>();
  g_main_context_acquire(g_main_context_default());
  table.dispatch(name, args, reply);
  while (!reply->answered()) g_main_context_iteration(g_main_context_default(), TRUE);
  g_main_context_release(g_main_context_default());
  return reply;
}

}  // namespace zandrel::host
