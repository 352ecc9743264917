// The server dialog's CA file through the window's commands: a file chosen in the desktop's
// chooser is named by a token, checked by the core and kept; an unusable one is refused with its
// reason while the stored one stays.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "accounts/app_core.h"
#include "bridge/test_dispatch.h"
#include "commands/host_commands.h"
#include "platform/curl_http_client.h"
#include "platform/file_dialogs.h"
#include "testsupport/app_installation.h"
#include "testsupport/test_ca.h"
#include "worker_pool.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// Answers the open dialog with the paths a test queued, then with "cancelled".
class QueuedFileDialogs final : public FileDialogs {
 public:
  // Used from the front, one per opened dialog; a path left over would answer the next one.
  std::deque<std::filesystem::path> answers;

  std::optional<std::filesystem::path> chooseSavePath(std::string_view) override { return std::nullopt; }
  std::optional<std::filesystem::path> chooseFileToOpen(const std::vector<std::string>&) override {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Runs the store commands against a whole core in a temporary installation, so a test can compare
// a command's answer with what the core then holds.
class ServerCaFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside a helper only leaves that helper; the wrapper stops the set-up too.
    ASSERT_NO_FATAL_FAILURE(zandrel::test::makeTestCa(caFile));
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // command reads it.
    std::ofstream(notPem) << "not a certificate\n";
    registerStoreCommands(table, app.core(), dialogs, events);
  }

  std::shared_ptr<RecordingReply> call(std::string_view name, const json& args = json::object()) {
    return dispatchAndWait(table, name, args);
  }
  // The dialog keeps the CA file for the address it is saving.
  std::shared_ptr<RecordingReply> setCaFile(const std::optional<std::string>& token,
                                            const std::string& serverUrl = kServer) {
    // Without a token the key is left out altogether, which removes the stored file.
    json args{{"serverUrl", serverUrl}};
    if (token) args["token"] = *token;
    return call("set_server_ca_file", args);
  }

  // The token the page gets for `path` chosen in the dialog.
  std::string choose(const std::filesystem::path& path) {
    // Queued before the call, because the command opens the dialog and takes the path while it
    // runs.
    dialogs.answers.push_back(path);
    const auto reply = call("server_ca_file_choose");
    EXPECT_EQ(reply->value->at("name"), path.filename().string());
    return reply->value->at("token").get<std::string>();
  }

  CurlHttpClient http;
  static constexpr const char* kServer = "https://vault.example.org";
  zandrel::test::AppInstallation app{http, kServer};
  std::filesystem::path caFile = app.dir.path() / "ca.pem";
  std::filesystem::path notPem = app.dir.path() / "notes.txt";
  QueuedFileDialogs dialogs;
  HostEvents events;
  WorkerPool workers{2};
  // Declared last, so it is destroyed first, while the pool, dialogs, events and core its handlers
  // use still exist.
  CommandTable table{workers};
};

TEST_F(ServerCaFileCommands, AChosenFileIsKeptByNameAndCanBeRemoved) {
  // Nothing is queued, so the dialog counts as cancelled and the answer is null instead of a
  // token.
  EXPECT_EQ(call("server_ca_file_choose")->value, json(nullptr));
  EXPECT_EQ(call("store_snapshot")->value->at("serverCaFileName"), json(nullptr));

  const auto stored = setCaFile(choose(caFile));
  EXPECT_EQ(stored->value, (json{{"serverCaFileName", "ca.pem"}, {"serverCaFileForRun", false}}));
  EXPECT_EQ(app.core().api().serverCaFile(), caFile);
  EXPECT_EQ(call("store_snapshot")->value->at("serverCaFileName"), "ca.pem");

  EXPECT_EQ(setCaFile(std::nullopt)->value->at("serverCaFileName"), json(nullptr));
  EXPECT_EQ(app.core().api().serverCaFile(), std::nullopt);
}

TEST_F(ServerCaFileCommands, AFileIsTrustedOnlyForTheServerItWasChosenFor) {
  // The trailing slash does not matter: the file kept for this address is found again for its
  // /api/sync, while the installation's own server, kServer, gets none.
  ASSERT_FALSE(setCaFile(choose(caFile), "https://other.example.org/")->error);
  EXPECT_EQ(app.core().api().serverCaFile(), std::nullopt);
  EXPECT_EQ(app.core().api().caFileFor("https://other.example.org/api/sync"), caFile);
  EXPECT_EQ(app.core().api().caFileFor("https://vault.example.org/api/sync"), std::nullopt);
  // The file is usable here, so the refusal comes from the address.
  EXPECT_TRUE(setCaFile(choose(caFile), "not an address")->error);
}

TEST_F(ServerCaFileCommands, AnUnusableFileOrAStrangeTokenIsRefusedAndTheStoredFileStays) {
  ASSERT_FALSE(setCaFile(choose(caFile))->error);
  struct Case {
    std::string token;
    std::string error;
  };
  // The tokens are drawn while the array is built. Even gone.pem, which was never created, gets
  // one: a file is checked when it is set, not when it is chosen.
  const Case cases[] = {
      {choose(notPem), "The certificate authority file " + notPem.string() + " holds no PEM certificate"},
      {choose(app.dir.path() / "gone.pem"), "The certificate authority file " + (app.dir.path() / "gone.pem").string() +
                                                " does not exist or is not a file."},
      {"a token the host never gave out", "You must select a file."},
  };
  for (const Case& c : cases) {
    const auto reply = setCaFile(c.token);
    ASSERT_TRUE(reply->error) << c.token;
    // Compares only the beginning, so a message may go on after the expected text.
    EXPECT_EQ(reply->error->substr(0, c.error.size()), c.error);
    EXPECT_EQ(app.core().api().serverCaFile(), caFile) << c.token;
  }
}

}  // namespace
}  // namespace zandrel::host
