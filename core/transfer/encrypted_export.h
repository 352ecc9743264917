#pragma once
// The two encrypted exports: bound to the account's user key (the server's records as the last
// sync stored them, still encrypted), or protected by a file password that any account can
// import with.
#include <string_view>

#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"
#include "transfer/transfer_control.h"

namespace zandrel {

// From the stored sync answer: the user's own items outside the trash, and every folder.
SecureString exportAccountRestricted(std::string_view syncJson, const SymmetricKey& userKey,
                                     TransferControl* control = nullptr);

// Encrypts the plain JSON export under a key from `filePassword`. The plain text is wiped as soon
// as it is encrypted, so the clear vault and its encrypted copy are not both kept longer than
// needed.
SecureString exportPasswordProtected(SecureString plainJson, std::string_view filePassword,
                                     TransferControl* control = nullptr);

}  // namespace zandrel
