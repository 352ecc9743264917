#pragma once
// The core behind the commands that work with the signed-in account: built as the desktop
// application builds it, on the same data directory and secret store, so the two share one
// signed-in state. One Session lives for one command; nothing decrypted outlives the process.
#include <filesystem>
#include <string>

#include "accounts/app_core.h"
#include "arguments.h"
#include "platform/curl_http_client.h"
#include "platform/fallback_secret_store.h"
#include "platform/no_clipboard.h"

namespace zandrel::cli {

class Session {
 public:
  // Takes the options --data-dir DIR (default: the application's data directory) and --ca-file
  // PATH (a CA bundle trusted for the server besides the system's, for this command).
  explicit Session(Arguments& args);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  AppCore& core() { return core_; }
  AppStore& store() { return core_.store(); }
  ApiClient& api() { return core_.api(); }

  // The active account; throws "Not logged in" without one.
  AccountRecord requireAccount();
  // Opens the vault for this command: with the stored automatic-unlock key when the vault
  // timeout is "Never", else with the master password read from the user.
  void unlock();
  // As the application does, asks for the master password again before the secrets of an item
  // marked so are shown, or the item is changed or deleted; throws "Invalid master password" for a
  // wrong one. A vault opened with the master password in this very command has just asked.
  void passRepromptGate(const CipherView& item);
  // Always asks for the master password, as an export does even when the vault opens by itself,
  // and opens the vault with it when needed; gives the password for the core to check.
  SecureString unlockAskingMasterPassword();

 private:
  SystemClock clock_;
  NoClipboard clipboard_;
  FallbackSecretStore secrets_;
  CurlHttpClient http_;
  AppCore core_;
  bool masterPasswordGiven_ = false;
};

}  // namespace zandrel::cli
