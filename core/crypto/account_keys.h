#pragma once
// What the key hierarchy needs from a stored account, as a view: the caller keeps the record
// alive for the duration of the call.
#include <optional>
#include <string_view>

#include "crypto/kdf_config.h"

namespace zandrel {

struct AccountKeys {
  // As stored in the record; master keys trim and lower-case it, PIN keys use it as it is.
  std::string_view email;
  KdfConfig kdf;
  // The user key wrapped with the stretched master key (an EncString text).
  std::string_view protectedUserKey;
  // Base64 of the master key hashed twice with the password, to check a password offline.
  std::string_view localPasswordHash;
  // The user key wrapped with the PIN key, when PIN unlock is set up.
  std::optional<std::string_view> pinProtectedUserKey;
};

}  // namespace zandrel
