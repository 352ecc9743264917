#pragma once
// The application store as the organisation actions see it (OrganizationStore), so that the
// organisations folder needs nothing from this one.
#include "accounts/app_store.h"
#include "accounts/vault_sync.h"
#include "organizations/organization_store.h"

namespace zandrel {

class AppOrganizationStore final : public OrganizationStore {
 public:
  AppOrganizationStore(AppStore& store, VaultSync& sync) : store_(store), sync_(sync) {}

  AccountRecord account() const override;
  std::shared_ptr<const KeyRing> requireKeyRing() const override { return store_.requireKeyRing(); }
  std::optional<std::string> encryptedPrivateKey(const AccountRecord& account) const override;
  void syncSilently() override { sync_.syncAfterChange(); }
  ApiClient& api() override { return store_.api(); }

 private:
  AppStore& store_;
  VaultSync& sync_;
};

}  // namespace zandrel
