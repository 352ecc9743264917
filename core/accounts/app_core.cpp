#include "accounts/app_core.h"

#include <algorithm>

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
      inactivityLock_(store_, services.clock),
      vaultStore_(store_, sync_),
      vaultActions_(vaultStore_),
      organizationStore_(store_, sync_),
      organizations_(organizationStore_),
      sendStore_(store_),
      sendActions_(sendStore_),
      transferStore_(store_, sync_),
      transfer_(transferStore_),
      signIn_(store_, sync_),
      threadKeys_(store_),
      accountActions_(store_, sync_, settings_, pins_),
      exposedPasswords_(services.http, options.pwnedUrl.value_or(std::string(kDefaultPwnedUrl))),
      health_(exposedPasswords_),
      reprompts_(store_, services.clock) {
  if (options.serverUrl && !api_.hasBuiltInServer()) api_.setServerUrl(*options.serverUrl);
  healthObserver_ = store_.subscribe([this](const AppStore::FieldList& fields) { followStore(fields); });
}

AppCore::~AppCore() {
  // Scheduled work can still commit to the store and so reach followStore. Ending it first means
  // that no such call is under way when the observer is removed.
  scheduler_.reset();
  store_.unsubscribe(healthObserver_);
}

void AppCore::followStore(const AppStore::FieldList& fields) {
  const auto changed = [&fields](std::string_view name) {
    return std::find(fields.begin(), fields.end(), name) != fields.end();
  };
  // Breach results and re-prompt passes belong to the vault they were made in: a lock ends them,
  // and so do a logout and a switch to another account, which pass through another status.
  if (changed(field::Status) && store_.snapshot().status != status::Unlocked) {
    health_.forgetExposedResults();
    reprompts_.forgetAll();
  }
  if (changed(field::Vault)) health_.vaultChanged(store_.snapshot().vault);
}

}  // namespace zandrel
