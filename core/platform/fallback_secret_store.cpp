/*
 * Sends each secret operation to the primary store until one throws SecretStoreError, then repeats
 * that operation in memory and stays there. put, get and remove share this path through
 * withFallback. Secrets already in the primary store are not copied over, so after the switch they
 * read as absent.
 */
#include "platform/fallback_secret_store.h"

#include <iostream>

namespace zandrel {

FallbackSecretStore::FallbackSecretStore(std::unique_ptr<SecretStore> primary) : primary_(std::move(primary)) {}

void FallbackSecretStore::setWarningHandler(WarningHandler handler) {
  std::unique_lock lock(handlerMutex_);
  handler_ = std::move(handler);
  if (!usingMemory_.load() || warned_ || !handler_) return;
  warned_ = true;
  // The copy is called with the mutex released, since a handler that calls setWarningHandler would
  // otherwise deadlock.
  auto call = handler_;
  lock.unlock();
  call(std::string(UNAVAILABLE_WARNING));
}

void FallbackSecretStore::switchToMemory() {
  std::unique_lock lock(handlerMutex_);
  usingMemory_.store(true);
  // Without a handler warned_ stays false, so setWarningHandler can still deliver the warning
  // later.
  if (warned_ || !handler_) return;
  warned_ = true;
  auto call = handler_;
  lock.unlock();
  call(std::string(UNAVAILABLE_WARNING));
}

template <class Call>
auto FallbackSecretStore::withFallback(Call&& call) {
  if (!usingMemory_.load()) {
    try {
      return call(*primary_);
    } catch (const SecretStoreError& error) {
      // The reason goes to the console for whoever diagnoses the desktop; it never holds a value.
      std::cerr << "Secret store unavailable, keeping secrets in memory: " << error.what() << '\n';
      switchToMemory();
    }
  }
  return call(static_cast<SecretStore&>(memory_));
}

void FallbackSecretStore::put(const SecretId& id, std::string_view value) {
  withFallback([&](SecretStore& store) { store.put(id, value); });
}

std::optional<SecureString> FallbackSecretStore::get(const SecretId& id) {
  return withFallback([&](SecretStore& store) { return store.get(id); });
}

void FallbackSecretStore::remove(const SecretId& id) {
  withFallback([&](SecretStore& store) { store.remove(id); });
}

}  // namespace zandrel
