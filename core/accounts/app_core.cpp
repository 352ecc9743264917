#include "accounts/app_core.h"

namespace zandrel {

namespace {

ApiClientConfig apiConfig(const AppCoreOptions& options) {
  ApiClientConfig config;
  config.caFile = options.caFile;
  return config;
}

}  // namespace

AppCore::AppCore(const AppCoreOptions& options, AppCoreServices services)
    : scheduler_(std::make_unique<Scheduler>()),
      storage_(options.dataDir),
      local_(storage_, services.secrets),
      api_(services.http, storage_, services.secrets, services.clock, apiConfig(options)),
      store_(AppStore::Services{local_, api_, services.clock, *scheduler_}),
      pins_(store_),
      generatorHistory_(store_),
      settings_(store_),
      sync_(store_),
      clipboard_(store_, services.clipboard),
      vaultStore_(store_, sync_),
      vaultActions_(vaultStore_),
      transferStore_(store_, sync_),
      transfer_(transferStore_),
      signIn_(store_, sync_),
      accountActions_(store_, sync_, settings_, pins_),
      exposedPasswords_(services.http, options.pwnedUrl.value_or(std::string(kDefaultPwnedUrl))) {
  if (options.serverUrl && !api_.hasBuiltInServer()) api_.setServerUrl(*options.serverUrl);
}

AppCore::~AppCore() { scheduler_.reset(); }

}  // namespace zandrel
