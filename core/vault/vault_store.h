#pragma once
// What the vault's actions need from the application store, which sits above this folder: whose
// vault is open, where an accepted change is written to, the server client, the time,
// and a sync for the changes whose effect only the server can tell.
#include <memory>
#include <string>

#include "api/api_client.h"
#include "crypto/key_ring.h"
#include "platform/clock.h"
#include "vault/accepted_change.h"
#include "vault/vault_data.h"
#include "vault/vault_index.h"

namespace zandrel {

// Who a change belongs to, taken before it is sent, so that an answer arriving after a lock or an
// account switch never lands in another account's data.
struct VaultOwner {
  std::string userId;
  std::shared_ptr<const KeyRing> ring;  // none when the vault is locked
  std::shared_ptr<const VaultIndex> vault;
};

class VaultStore {
 public:
  virtual ~VaultStore() = default;

  // Throws "No account is signed in" without one.
  virtual VaultOwner currentOwner() const = 0;
  // Applies the change to the account's stored sync answer (nothing when it has none), then to its
  // decrypted vault if that is the one open now; a sync of the account in flight keeps it too.
  virtual void applyAccepted(const std::string& userId, const AcceptedChange& change) = 0;
  // A full sync the user is not told about that starts after this call, so its answer holds the
  // change just made; one already running is waited for first. Its failure is thrown all the same.
  virtual void syncSilently() = 0;
  virtual ApiClient& api() = 0;
  virtual const Clock& clock() const = 0;
};

}  // namespace zandrel
