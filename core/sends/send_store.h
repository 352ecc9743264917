#pragma once
// What the send actions need from the application store, which sits above this folder: whose
// vault is open, where an accepted change is written to, the server client and the web vault
// address links point to.
#include <memory>
#include <optional>
#include <string>

#include "api/api_client.h"
#include "api/json.h"
#include "crypto/key_ring.h"
#include "platform/clock.h"
#include "sends/send_view.h"

namespace zandrel {

// Taken before a change is sent, so that an answer arriving after a lock or an account switch
// never lands in another account's data.
struct SendOwner {
  std::string userId;
  std::shared_ptr<const KeyRing> ring;   // none when the vault is locked
  std::optional<std::string> serverUrl;  // the signed-in account's, for links
};

class SendStore {
 public:
  virtual ~SendStore() = default;

  // Throws "No account is signed in" without one.
  virtual SendOwner currentOwner() const = 0;
  // The server accepted `record`: it takes the place of the send with its id (or is added) in
  // the account's stored sync answer, and `send` in its decrypted vault if that is open now.
  virtual void applyAcceptedSend(const std::string& userId, const Json& record, const SendView& send) = 0;
  virtual void applyDeletedSend(const std::string& userId, const std::string& id) = 0;
  virtual ApiClient& api() = 0;
  virtual const Clock& clock() const = 0;
};

}  // namespace zandrel
