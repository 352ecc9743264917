#include "accounts/pin_unlock.h"

#include <stdexcept>

#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "crypto/pin_key.h"

namespace zandrel {

PinUnlock::PinUnlock(AppStore& store) : store_(store) { store_.addLifecycleListener(*this); }

std::optional<std::string> PinUnlock::memoryKeyOf(const std::string& userId) {
  std::lock_guard lock(memoryKeysMutex_);
  auto it = memoryKeys_.find(userId);
  if (it == memoryKeys_.end()) return std::nullopt;
  return it->second;
}

void PinUnlock::setMemoryKey(const std::string& userId, const std::optional<std::string>& protectedKey) {
  std::lock_guard lock(memoryKeysMutex_);
  if (protectedKey) {
    memoryKeys_[userId] = *protectedKey;
  } else {
    memoryKeys_.erase(userId);
  }
}

// A PIN that must not survive a restart becomes usable again after the first password unlock.
std::function<void(AppState&)> PinUnlock::vaultOpening(const AccountRecord& account, const SymmetricKey& userKey,
                                                       UnlockMethod method) {
  // Whoever opened the vault knew a secret of the account, so the count of wrong PINs starts over.
  store_.local().setFailedPinAttempts(account.userId, 0);
  if (method != UnlockMethod::Password) return {};
  auto encryptedPin = store_.local().encPin(account.userId);
  if (!encryptedPin || !store_.snapshot().settings.pinLockOnRestart()) return {};
  try {
    auto pin = decryptText(*encryptedPin, userKey);
    setMemoryKey(account.userId, protectUserKeyWithPin(userKey, pin, keysOf(account)));
  } catch (const std::exception&) {
    // Without a usable PIN the lock screen simply offers the master password.
  }
  return {};
}

void PinUnlock::accountRemoved(const std::string& userId) { setMemoryKey(userId, std::nullopt); }

bool PinUnlock::canUnlockWithPin() {
  auto account = store_.activeAccount();
  if (!account) return false;
  return account->pinProtectedUserKey || memoryKeyOf(account->userId);
}

void PinUnlock::unlockWithPin(std::string_view pin) {
  auto account = store_.activeAccount();
  if (!account) throw std::runtime_error("No account is signed in");
  auto keys = keysOf(*account);
  std::optional<std::string> memoryKey;
  if (!keys.pinProtectedUserKey) memoryKey = memoryKeyOf(account->userId);
  if (memoryKey) keys.pinProtectedUserKey = *memoryKey;
  store_.openVault(
      *account,
      [&] {
        try {
          return unlockUserKeyWithPin(keys, pin);
        } catch (const CryptoError&) {
          // Without a PIN set up there was nothing to guess.
          if (keys.pinProtectedUserKey) countFailedAttempt(*account);
          throw;
        }
      },
      UnlockMethod::Pin);
}

// Counted here rather than on the lock screen, so neither a reloaded page nor a restart of the
// app gives anyone more guesses.
void PinUnlock::countFailedAttempt(const AccountRecord& account) {
  const int failures = store_.local().failedPinAttempts(account.userId) + 1;
  if (failures < kMaxAttempts) {
    store_.local().setFailedPinAttempts(account.userId, failures);
    return;
  }
  constexpr std::string_view kTooMany = "Too many invalid PIN attempts. Logging out.";
  store_.toast(std::string(kTooMany), "error");
  store_.logout();
  throw std::runtime_error(std::string(kTooMany));
}

void PinUnlock::setPin(const std::optional<std::string_view>& pin) {
  auto ring = store_.requireKeyRing();
  auto account = store_.activeAccount();
  if (!account) return;
  if (!pin) {
    setMemoryKey(account->userId, std::nullopt);
    store_.local().setEncPin(account->userId, std::nullopt);
    store_.updateAccount([](AccountRecord& record) { record.pinProtectedUserKey.reset(); });
    return;
  }
  auto protectedKey = protectUserKeyWithPin(ring->userKey, *pin, keysOf(*account));
  store_.local().setEncPin(account->userId, encryptText(*pin, ring->userKey));
  bool memoryOnly = store_.snapshot().settings.pinLockOnRestart();
  setMemoryKey(account->userId, memoryOnly ? std::optional(protectedKey) : std::nullopt);
  store_.updateAccount([&](AccountRecord& record) {
    if (memoryOnly) {
      record.pinProtectedUserKey.reset();
    } else {
      record.pinProtectedUserKey = protectedKey;
    }
  });
}

}  // namespace zandrel
