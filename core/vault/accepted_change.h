#pragma once
// A change the server accepted, as the two edits it makes on this device: one to the text of the
// stored sync answer and one to the decrypted vault. Both own everything they capture, because a
// sync that was in flight when the change arrived keeps them to lay the change again over its
// own, possibly older, answer. For the same reason both are idempotent: applied to data that
// already holds the change, they leave it as it is.
#include <functional>
#include <string>

#include "vault/vault_data.h"

namespace zandrel {

struct AcceptedChange {
  std::function<void(std::string&)> storedSync;
  std::function<void(VaultData&)> vault;
};

}  // namespace zandrel
