/*
 * Exercises the command table through real dispatches: tests register commands on a fresh table,
 * call them and check the recorded value or error text. Calls go through a helper that dispatches
 * on the test's thread and turns the main loop until the reply is in, so handlers that answer from
 * another thread are tested like immediate ones. A command that never answered would hang its test
 * rather than fail it.
 */
#include "bridge/command_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "bridge/test_dispatch.h"
#include "ui_thread.h"
#include "worker_pool.h"

namespace zandrel::host {
namespace {

class CommandTableTest : public ::testing::Test {
 protected:
  // Dispatches as the bridge does, on the UI thread, and turns the loop until the answer is in.
  std::shared_ptr<RecordingReply> call(std::string_view name, const nlohmann::json& args) {
    return dispatchAndWait(table, name, args);
  }

  // Declared before the table, which keeps a reference to it and so must be destroyed first.
  WorkerPool workers{2};
  CommandTable table{workers};
};

TEST_F(CommandTableTest, RefusesCommandsOutsideTheTable) {
  const auto reply = call("plugin:dialog|confirm", nlohmann::json::object());
  EXPECT_EQ(reply->error, "Command plugin:dialog|confirm not allowed by ACL");
}

TEST_F(CommandTableTest, RejectsWrongArgumentShapesBeforeTheHandlerRuns) {
  bool ran = false;
  table.addOnUiThread("open", {required("url", ArgType::String), optional("count", ArgType::Integer)},
                      [&ran](const nlohmann::json&) {
                        ran = true;
                        return nlohmann::json(nullptr);
                      });
  struct Case {
    nlohmann::json args;
    std::string error;
  };
  // A brace list of pairs that each begin with a string becomes a JSON object, as in the last
  // three cases. A null `url` counts as missing because it is required, and 1.5 is a number but no
  // integer.
  const Case cases[] = {
      {nlohmann::json::array(), "Invalid arguments for command open: expected an object of named arguments"},
      {nlohmann::json::object(), "Invalid arguments for command open: missing url"},
      {{{"url", nullptr}}, "Invalid arguments for command open: missing url"},
      {{{"url", 5}}, "Invalid arguments for command open: url must be a string"},
      {{{"url", "x"}, {"count", 1.5}}, "Invalid arguments for command open: count must be an integer"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call("open", c.args)->error, c.error) << c.args.dump();
  }
  EXPECT_FALSE(ran);
  // A null optional argument and an unnamed extra one pass, and the handler now runs, so the flag
  // could have caught an earlier run.
  EXPECT_EQ(call("open", {{"url", "x"}, {"count", nullptr}, {"extra", true}})->value, nlohmann::json(nullptr));
  EXPECT_TRUE(ran);
}

TEST_F(CommandTableTest, HandlerExceptionsBecomeRejectionTexts) {
  // The return type is spelled out because a body that only throws would deduce void, which
  // `CommandHandler` cannot take.
  table.addOnUiThread("fails", {}, [](const nlohmann::json&) -> nlohmann::json {
    throw std::runtime_error("Biometric unlock is not supported on this platform");
  });
  EXPECT_EQ(call("fails", nlohmann::json::object())->error, "Biometric unlock is not supported on this platform");
}

TEST_F(CommandTableTest, WorkerCommandsRunOffTheUiThreadAndAnswerOnIt) {
  std::thread::id ranOn;
  table.addOnWorker("wait", {required("n", ArgType::Integer)}, [&ranOn](const nlohmann::json& args) {
    ranOn = std::this_thread::get_id();
    return nlohmann::json{{"twice", args.at("n").get<int>() * 2}};
  });
  const auto reply = call("wait", {{"n", 21}});
  EXPECT_EQ(reply->value, (nlohmann::json{{"twice", 42}}));
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST_F(CommandTableTest, DeferredCommandsAnswerFromTheirCallback) {
  table.addDeferred("later", {}, [](const nlohmann::json&, ReplyPtr reply) {
    // The thread's own copy of `reply` keeps it alive after the handler returns; recording the
    // answer wakes the waiting loop.
    std::thread([reply] { reply->resolve("done"); }).detach();
  });
  EXPECT_EQ(call("later", nlohmann::json::object())->value, "done");
}

TEST_F(CommandTableTest, RegisteringANameTwiceIsAProgrammingError) {
  table.addOnUiThread("once", {}, [](const nlohmann::json&) { return nlohmann::json(nullptr); });
  EXPECT_THROW(table.addOnUiThread("once", {}, [](const nlohmann::json&) { return nlohmann::json(nullptr); }),
               std::logic_error);
}

}  // namespace
}  // namespace zandrel::host
