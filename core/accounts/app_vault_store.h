#pragma once
// The application store as the vault's actions see it (VaultStore), so that the vault folder
// needs nothing from this one.
#include "accounts/app_store.h"
#include "accounts/vault_sync.h"
#include "vault/vault_store.h"

namespace zandrel {

class AppVaultStore final : public VaultStore {
 public:
  AppVaultStore(AppStore& store, VaultSync& sync) : store_(store), sync_(sync) {}

  VaultOwner currentOwner() const override;
  void applyAccepted(const std::string& userId, const AcceptedChange& change) override {
    store_.applyAcceptedChange(userId, change);
  }
  void syncSilently() override { sync_.syncAfterChange(); }
  ApiClient& api() override { return store_.api(); }
  const Clock& clock() const override { return store_.clock(); }

 private:
  AppStore& store_;
  VaultSync& sync_;
};

}  // namespace zandrel
