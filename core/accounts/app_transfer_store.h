#pragma once
// The application store as imports and exports see it (TransferStore), so that the transfer
// folder needs nothing from this one.
#include "accounts/app_store.h"
#include "accounts/vault_sync.h"
#include "transfer/transfer_store.h"

namespace zandrel {

class AppTransferStore final : public TransferStore {
 public:
  AppTransferStore(AppStore& store, VaultSync& sync) : store_(store), sync_(sync) {}

  VaultOwner currentOwner() const override;
  bool verifyMasterPassword(std::string_view password) const override { return store_.verifyMasterPassword(password); }
  // Accepted changes reach the stored answer in the background; an export must not miss one.
  std::optional<std::string> storedSync(const std::string& userId) override {
    store_.waitForBackgroundWork();
    return store_.local().loadSync(userId);
  }
  void syncSilently() override { sync_.syncAfterChange(); }
  ApiClient& api() override { return store_.api(); }
  const Clock& clock() const override { return store_.clock(); }

 private:
  AppStore& store_;
  VaultSync& sync_;
};

}  // namespace zandrel
