#pragma once
// What imports and exports need from the application store, which sits above this folder: the
// open vault and its keys, the master-password check an export asks for, the account's stored
// sync answer (the account-restricted export is made from it), and a sync after an import.
#include <optional>
#include <string>
#include <string_view>

#include "api/api_client.h"
#include "platform/clock.h"
#include "vault/vault_store.h"

namespace zandrel {

class TransferStore {
 public:
  virtual ~TransferStore() = default;

  // Throws "No account is signed in" without one.
  virtual VaultOwner currentOwner() const = 0;
  virtual bool verifyMasterPassword(std::string_view password) const = 0;
  virtual std::optional<std::string> storedSync(const std::string& userId) = 0;
  // A full sync the user is not told about; its failure is thrown.
  virtual void syncSilently() = 0;
  virtual ApiClient& api() = 0;
  virtual const Clock& clock() const = 0;
};

}  // namespace zandrel
