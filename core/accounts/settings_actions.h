#pragma once
// Changing the settings, and the one secret that follows from them: with the vault timeout
// "Never" the user key is kept as the account's automatic-unlock key (in the secret store), so
// the next start opens the vault without asking; any other timeout removes it.
#include "accounts/app_store.h"

namespace zandrel {

class SettingsActions final : public StoreLifecycleListener {
 public:
  explicit SettingsActions(AppStore& store);

  // Merges the patch into the stored settings (see Settings::patched).
  void updateSettings(const nlohmann::json& patch);

  void vaultOpened(const AccountRecord& account, const SymmetricKey& userKey, UnlockMethod method) override;

 private:
  AppStore& store_;
};

}  // namespace zandrel
