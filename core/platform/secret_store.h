#pragma once
// The few secret values kept between runs (tokens, the automatic-unlock key, remembered two-step
// tokens) live here and never in Storage. An entry is named by its kind and the account it
// belongs to (a user id, or an e-mail for two-step tokens).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

namespace secret_kind {
inline constexpr std::string_view Tokens = "tokens";
inline constexpr std::string_view AutoUnlockKey = "autoUnlockKey";
inline constexpr std::string_view TwoFactorToken = "twoFactorToken";
}  // namespace secret_kind

struct SecretId {
  std::string kind;
  std::string account;
};

// The store cannot be used or refused the call. The message never holds the value.
class SecretStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // Blocking and thread-safe. `put` replaces an earlier value; `remove` of a missing entry and
  // `get` of one are not errors.
  virtual void put(const SecretId& id, std::string_view value) = 0;
  virtual std::optional<SecureString> get(const SecretId& id) = 0;
  virtual void remove(const SecretId& id) = 0;
};

}  // namespace zandrel
