#pragma once
// Unlocking with a PIN. The user key wrapped with the PIN key is kept in the account record, or,
// when the PIN must not survive a restart, only in memory: then it becomes usable again after
// the first unlock with the master password, which can decrypt the stored PIN.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "accounts/app_store.h"

namespace zandrel {

class PinUnlock final : public StoreLifecycleListener {
 public:
  explicit PinUnlock(AppStore& store);

  // After this many wrong PINs in a row the account is logged out, restarts in between included.
  static constexpr int kMaxAttempts = 5;

  bool canUnlockWithPin();
  // A wrong PIN counts against kMaxAttempts; the last one logs the account out before throwing.
  void unlockWithPin(std::string_view pin);
  // None turns PIN unlock off.
  void setPin(const std::optional<std::string_view>& pin);

  std::function<void(AppState&)> vaultOpening(const AccountRecord& account, const SymmetricKey& userKey,
                                              UnlockMethod method) override;
  void accountRemoved(const std::string& userId) override;

 private:
  std::optional<std::string> memoryKeyOf(const std::string& userId);
  void setMemoryKey(const std::string& userId, const std::optional<std::string>& protectedKey);
  void countFailedAttempt(const AccountRecord& account);

  AppStore& store_;
  std::mutex memoryKeysMutex_;  // never held while calling the store
  std::map<std::string, std::string> memoryKeys_;
};

}  // namespace zandrel
