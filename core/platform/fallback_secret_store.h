#pragma once
// Uses the system secret store while it works; after its first failure keeps secrets in memory
// for the rest of the run and raises the warning once, so the user learns that the sign-in will
// not survive a restart.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/memory_secret_store.h"

namespace zandrel {

class FallbackSecretStore final : public SecretStore {
 public:
  static constexpr std::string_view UNAVAILABLE_WARNING =
      "No secret store is available: you will need to sign in again next time Zandrel starts.";
  using WarningHandler = std::function<void(const std::string& message)>;

  explicit FallbackSecretStore(std::unique_ptr<SecretStore> primary);
  // Called once, on the thread whose call failed; a handler set after the failure is called at once.
  void setWarningHandler(WarningHandler handler);
  bool usingMemory() const { return usingMemory_.load(); }

  void put(const SecretId& id, std::string_view value) override;
  std::optional<SecureString> get(const SecretId& id) override;
  void remove(const SecretId& id) override;

 private:
  template <class Call>
  auto withFallback(Call&& call);
  void switchToMemory();

  std::unique_ptr<SecretStore> primary_;
  MemorySecretStore memory_;
  std::atomic<bool> usingMemory_{false};
  std::mutex handlerMutex_;
  WarningHandler handler_;
  bool warned_ = false;
};

}  // namespace zandrel
