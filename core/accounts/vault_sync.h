#pragma once
// Sync: fetches the account's whole vault, stores the answer as it came, brings the account
// record up to date and, while the vault is open, its keys and decrypted vault. Single-flight: a
// sync asked for while another runs returns at once. Every unlock starts one in the background.
// Changes accepted while it runs are laid over its answer (ChangeJournal), so they are not lost.
#include <string_view>

#include "accounts/app_store.h"

namespace zandrel {

struct SyncProfile;

class VaultSync final : public StoreLifecycleListener {
 public:
  explicit VaultSync(AppStore& store);

  // Not silent: the user is told with a toast how it ended. Failures are thrown either way.
  void sync(bool silent = false);

  void vaultOpened(const AccountRecord& account, const SymmetricKey& userKey, UnlockMethod method) override;

 private:
  void refreshUnlockedVault(const AccountRecord& account, std::string_view answer, const SyncProfile& profile);

  AppStore& store_;
};

}  // namespace zandrel
