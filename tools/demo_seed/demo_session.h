#pragma once
// The core as the seeder needs it: one signed-in account on one server, without a window, a
// desktop secret store or a lasting profile. Everything it keeps lives in a private temporary
// directory that goes away with the session.
#include <filesystem>
#include <memory>
#include <string>

#include "accounts/app_store.h"
#include "accounts/local_state.h"
#include "api/api_client.h"
#include "platform/curl_http_client.h"
#include "platform/memory_secret_store.h"
#include "platform/sqlite_storage.h"
#include "vault/vault_actions.h"

namespace zandrel::demo {

class DemoSession {
 public:
  explicit DemoSession(const std::string& serverUrl);
  ~DemoSession();
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  // Signs the account in and waits for its first sync, so the vault is open and current.
  void signIn(const std::string& email, const std::string& password);
  // A full sync, waited for.
  void syncNow();

  AppStore& store() { return store_; }
  ApiClient& api() { return api_; }
  VaultActions& actions() { return actions_; }
  // The decrypted vault as of the last sync or change.
  std::shared_ptr<const VaultIndex> vault() const { return store_.snapshot().vault; }

 private:
  class PrivateDirectory {
   public:
    PrivateDirectory();
    ~PrivateDirectory();
    const std::filesystem::path& path() const { return path_; }

   private:
    std::filesystem::path path_;
  };

  class NoClipboard final : public Clipboard {
   public:
    void writeText(std::string_view) override {}
    std::optional<SecureString> readText() override { return std::nullopt; }
  };

  PrivateDirectory directory_;
  SystemClock clock_;
  NoClipboard clipboard_;
  SqliteStorage storage_;
  MemorySecretStore secrets_;
  LocalState local_;
  CurlHttpClient http_;
  ApiClient api_;
  AppStore store_;
  VaultActions actions_;
};

}  // namespace zandrel::demo
