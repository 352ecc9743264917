#pragma once
// A second copy of the user key, wrapped with a key derived from the PIN. The PIN goes through
// the account's own KDF, so a PIN unlock costs as much as a password unlock.
#include <string>
#include <string_view>

#include "crypto/account_keys.h"
#include "crypto/symmetric_key.h"

namespace zandrel {

// Salted with the e-mail exactly as stored, not normalised again.
SymmetricKey derivePinKey(std::string_view pin, const AccountKeys& account);
std::string protectUserKeyWithPin(const SymmetricKey& userKey, std::string_view pin, const AccountKeys& account);
// CryptoError("PIN unlock is not set up") without a PIN-protected key; any failure to unwrap it
// becomes CryptoError("Invalid PIN").
SymmetricKey unlockUserKeyWithPin(const AccountKeys& account, std::string_view pin);

}  // namespace zandrel
