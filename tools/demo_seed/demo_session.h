#pragma once
// The core as the seeder needs it: one signed-in account on one server, without a window, a
// desktop secret store or a lasting profile. Everything it keeps lives in a private temporary
// directory that goes away with the session.
#include <filesystem>
#include <memory>
#include <string>

#include "accounts/app_core.h"
#include "platform/curl_http_client.h"
#include "platform/memory_secret_store.h"
#include "platform/no_clipboard.h"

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

  AppStore& store() { return core_.store(); }
  ApiClient& api() { return core_.api(); }
  VaultActions& actions() { return core_.vaultActions(); }
  OrganizationActions& organizations() { return core_.organizations(); }
  SendActions& sendActions() { return core_.sendActions(); }
  // The decrypted vault as of the last sync or change.
  std::shared_ptr<const VaultIndex> vault() { return core_.store().snapshot().vault; }

 private:
  class PrivateDirectory {
   public:
    PrivateDirectory();
    ~PrivateDirectory();
    const std::filesystem::path& path() const { return path_; }

   private:
    std::filesystem::path path_;
  };

  PrivateDirectory directory_;
  SystemClock clock_;
  NoClipboard clipboard_;
  MemorySecretStore secrets_;
  CurlHttpClient http_;
  AppCore core_;
};

}  // namespace zandrel::demo
