#pragma once
// The core objects of one running application, wired together: storage in the data directory,
// the secret store (with its in-memory fallback), the HTTP client, the server client, the store
// and the sign-in flow. The window and the command-line client each build one.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "accounts/app_store.h"
#include "accounts/local_state.h"
#include "accounts/sign_in_flow.h"
#include "api/api_client.h"
#include "health/exposed_password.h"
#include "platform/clipboard.h"
#include "platform/curl_http_client.h"
#include "platform/fallback_secret_store.h"
#include "platform/sqlite_storage.h"

namespace zandrel {

struct AppCoreOptions {
  std::filesystem::path dataDir;
  // Preselects the server as the sign-in screens' server dialog would; ignored when the build
  // has a built-in server.
  std::optional<std::string> serverUrl;
  // Root of the breach range service; none means the public one.
  std::optional<std::string> pwnedUrl;
};

class AppCore {
 public:
  AppCore(const AppCoreOptions& options, Clipboard& clipboard);

  AppStore& store() { return *store_; }
  SignInFlow& signIn() { return *signIn_; }
  ApiClient& api() { return *api_; }
  LocalState& local() { return *local_; }
  FallbackSecretStore& secrets() { return *secrets_; }
  const ExposedPasswordCheck& exposedPasswords() const { return exposedPasswords_; }

 private:
  SystemClock clock_;
  CurlHttpClient http_;
  std::unique_ptr<SqliteStorage> storage_;
  std::unique_ptr<FallbackSecretStore> secrets_;
  std::unique_ptr<LocalState> local_;
  std::unique_ptr<ApiClient> api_;
  std::unique_ptr<AppStore> store_;
  std::unique_ptr<SignInFlow> signIn_;
  ExposedPasswordCheck exposedPasswords_;
};

}  // namespace zandrel
