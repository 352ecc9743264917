#pragma once
// How the collaborators around the store take part in the account lifecycle without the store
// knowing them: the PIN keeps its in-memory key, the generator history is read with the vault,
// the automatic-unlock key is written, a background sync starts, the clipboard is cleared.
#include <functional>
#include <string>

#include "accounts/app_state.h"
#include "api/account_record.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

enum class UnlockMethod { SignIn, Password, Pin, AutomaticKey };

class StoreLifecycleListener {
 public:
  virtual ~StoreLifecycleListener() = default;

  // Before the account's vault opens with its user key, on the unlocking thread and outside the
  // state lock. The returned change, if any, is applied in the same commit that opens the vault,
  // so observers never see an open vault without it.
  virtual std::function<void(AppState&)> vaultOpening(const AccountRecord& /*account*/, const SymmetricKey& /*userKey*/,
                                                      UnlockMethod /*method*/) {
    return {};
  }
  // After that commit, when the vault did open.
  virtual void vaultOpened(const AccountRecord& /*account*/, const SymmetricKey& /*userKey*/, UnlockMethod /*method*/) {
  }
  // The account is being logged out; its stored data goes next.
  virtual void accountRemoved(const std::string& /*userId*/) {}
  // The vault has just locked (by the user or the timeout), outside every store lock.
  virtual void vaultLocked() {}
};

}  // namespace zandrel
