#pragma once
// SecretStore on the freedesktop Secret Service through libsecret. Every call has a deadline:
// with a locked keyring the service may wait forever on a prompt nobody sees, and a call that
// does not finish in time fails like an unavailable service.
#include <chrono>

#include "platform/secret_store.h"

namespace zandrel {

class LibsecretSecretStore final : public SecretStore {
 public:
  static constexpr std::string_view SCHEMA_NAME = "app.zandrel.desktop.Secret";

  explicit LibsecretSecretStore(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  void put(const SecretId& id, std::string_view value) override;
  std::optional<SecureString> get(const SecretId& id) override;
  void remove(const SecretId& id) override;

 private:
  std::chrono::milliseconds timeout_;
};

}  // namespace zandrel
