#include "accounts/app_core.h"

#include "platform/libsecret_secret_store.h"

namespace zandrel {

AppCore::AppCore(const AppCoreOptions& options, Clipboard& clipboard)
    : storage_(std::make_unique<SqliteStorage>(options.dataDir)),
      secrets_(std::make_unique<FallbackSecretStore>(std::make_unique<LibsecretSecretStore>())),
      local_(std::make_unique<LocalState>(*storage_, *secrets_)),
      api_(std::make_unique<ApiClient>(http_, *storage_, *secrets_, clock_)),
      exposedPasswords_(http_, options.pwnedUrl.value_or(std::string(kDefaultPwnedUrl))) {
  if (options.serverUrl && !api_->hasBuiltInServer()) api_->setServerUrl(*options.serverUrl);
  store_ = std::make_unique<AppStore>(AppStore::Services{*local_, *api_, clipboard, clock_});
  signIn_ = std::make_unique<SignInFlow>(*store_);
  // Without a usable secret store the sign-in lasts for this run only; the user hears it once.
  secrets_->setWarningHandler([this](const std::string& message) { store_->toast(message, "error"); });
}

}  // namespace zandrel
