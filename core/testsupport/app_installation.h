#pragma once
// One installation of the application for integration tests: a core built as the window builds
// it, on a real SQLite file in a temporary directory, talking to a real server through a
// recording client. Its files, secret store, clipboard and clock survive `restart`, which builds
// a new core on them as a new start of the application would.
#include <memory>
#include <string>
#include <vector>

#include "accounts/app_core.h"
#include "platform/memory_secret_store.h"
#include "testsupport/manual_clock.h"
#include "testsupport/memory_clipboard.h"
#include "testsupport/recording_http_client.h"
#include "testsupport/temp_dir.h"

namespace zandrel::test {

inline const std::string kTestPassword = "correct horse battery staple";

class AppInstallation {
 public:
  AppInstallation(HttpClient& http, std::string serverUrl);
  ~AppInstallation();
  AppInstallation(const AppInstallation&) = delete;
  AppInstallation& operator=(const AppInstallation&) = delete;

  void restart();

  AppCore& core() { return *core_; }
  AppStore& store() { return core_->store(); }
  AppState state() const { return core_->store().snapshot(); }
  std::vector<std::string> toastMessages() const;

  // Creates the account on the server, with kTestPassword and cheap key-derivation settings.
  void registerAccount(const std::string& email);
  // Signs in through the core's sign-in flow and waits for the syncs that follow.
  void signIn(const std::string& email, std::string_view password = kTestPassword);

  TempDir dir;
  MemorySecretStore secrets;
  MemoryClipboard clipboard;
  ManualClock clock;
  RecordingHttpClient http;

 private:
  std::string serverUrl_;
  std::unique_ptr<AppCore> core_;
};

}  // namespace zandrel::test
