#pragma once
// Locking and logging out reach the cipher and MAC contexts that worker threads keep keyed
// between calls: a pool thread that decrypted the vault would otherwise hold the user key's
// schedule for as long as the app runs.
#include "accounts/app_store.h"
#include "crypto/openssl_handles.h"

namespace zandrel {

class ThreadKeysOnLock final : public StoreLifecycleListener {
 public:
  explicit ThreadKeysOnLock(AppStore& store) { store.addLifecycleListener(*this); }

  void vaultLocked() override { openssl::forgetThreadKeys(); }
  void accountRemoved(const std::string& /*userId*/) override { openssl::forgetThreadKeys(); }
};

}  // namespace zandrel
