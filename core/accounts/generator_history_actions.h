#pragma once
// The generator history of the signed-in account: read and decrypted with the vault, changed
// while it is open, kept encrypted with the user key. A history that earlier versions kept in the
// clear for the whole device is merged into the first account unlocked, once, then removed.
#include <atomic>
#include <string>

#include "accounts/app_store.h"

namespace zandrel {

class GeneratorHistoryActions final : public StoreLifecycleListener {
 public:
  explicit GeneratorHistoryActions(AppStore& store);

  void add(std::string_view value);
  void clear();

  std::function<void(AppState&)> vaultOpening(const AccountRecord& account, const SymmetricKey& userKey,
                                              UnlockMethod method) override;

 private:
  GeneratorHistory load(const AccountRecord& account, const SymmetricKey& userKey);
  void save(const std::string& userId, const SymmetricKey& userKey, const GeneratorHistory& history);

  AppStore& store_;
  std::atomic<bool> legacyHistoryChecked_{false};
};

}  // namespace zandrel
