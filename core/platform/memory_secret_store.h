#pragma once
// Secrets held in this process only, for runs without a usable Secret Service.
#include <map>
#include <mutex>
#include <utility>

#include "platform/secret_store.h"

namespace zandrel {

class MemorySecretStore final : public SecretStore {
 public:
  void put(const SecretId& id, std::string_view value) override;
  std::optional<SecureString> get(const SecretId& id) override;
  void remove(const SecretId& id) override;

 private:
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, SecureString> entries_;
};

}  // namespace zandrel
