#pragma once
// What the organisation actions need from the application store, which sits above this folder:
// the signed-in account and its keys, the server client, and a sync after each change so that
// memberships, organisation keys and collections reach the vault.
#include <memory>
#include <optional>
#include <string>

#include "api/account_record.h"
#include "api/api_client.h"
#include "crypto/key_ring.h"

namespace zandrel {

class OrganizationStore {
 public:
  virtual ~OrganizationStore() = default;

  // Throws "No account is signed in" without one.
  virtual AccountRecord account() const = 0;
  // Throws "Vault is locked" while it is.
  virtual std::shared_ptr<const KeyRing> requireKeyRing() const = 0;
  // The account's private key (EncString text under the user key) as the newest sync answer has
  // it, else as the account record keeps it.
  virtual std::optional<std::string> encryptedPrivateKey(const AccountRecord& account) const = 0;
  // A full sync that starts after this call; its failure is thrown.
  virtual void syncSilently() = 0;
  virtual ApiClient& api() = 0;
};

}  // namespace zandrel
