#pragma once
// The core objects behind the commands that work with the signed-in account: the same data
// directory, storage, secret store, server client and store as the desktop application, so the
// two share one signed-in state. One Session lives for one command; nothing decrypted outlives
// the process.
#include <filesystem>
#include <string>

#include "accounts/app_store.h"
#include "accounts/local_state.h"
#include "api/api_client.h"
#include "arguments.h"
#include "platform/curl_http_client.h"
#include "platform/fallback_secret_store.h"
#include "platform/sqlite_storage.h"

namespace zandrel::cli {

// The command line has no clipboard of its own: values are printed instead. The store is built
// with this one, which refuses any copy.
class NoClipboard final : public Clipboard {
 public:
  void writeText(std::string_view text) override;
  std::optional<SecureString> readText() override { return std::nullopt; }
};

class Session {
 public:
  // Takes the option --data-dir DIR (default: the application's data directory).
  explicit Session(Arguments& args);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  AppStore& store() { return store_; }
  ApiClient& api() { return api_; }
  LocalState& local() { return local_; }

  // The active account; throws "Not logged in" without one.
  AccountRecord requireAccount();
  // Opens the vault for this command: with the stored automatic-unlock key when the vault
  // timeout is "Never", else with the master password read from the user. Returns whether the
  // master password was given.
  bool unlock();

 private:
  SystemClock clock_;
  NoClipboard clipboard_;
  SqliteStorage storage_;
  FallbackSecretStore secrets_;
  LocalState local_;
  CurlHttpClient http_;
  ApiClient api_;
  AppStore store_;
};

}  // namespace zandrel::cli
