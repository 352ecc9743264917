#pragma once
// Which text of an item a copy action puts on the clipboard, and under which label. The page asks
// by item id and field name, so it never holds an item's secrets just to copy them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vault/cipher_view.h"

namespace zandrel {

struct ItemCopy {
  std::string text;
  std::string label;  // "Username", "Password", ...: the store announces "<label> copied"
};

// `field` is one of "username", "password", "totp", "number", "code", "notes". Nothing when the
// item has no such text, or may not reveal it (a password hidden from this user, anything of an
// item in the trash, a key that yields no code); throws std::invalid_argument for another name.
// `nowMs` picks the one-time code's period.
std::optional<ItemCopy> itemCopy(const CipherView& item, std::string_view field, std::int64_t nowMs);

}  // namespace zandrel
