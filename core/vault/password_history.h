#pragma once
// Keeping the old secrets of an item when it is saved: replaced passwords and the old values of
// changed or removed hidden fields, newest first, at most five.
#include <string>

#include "vault/cipher_view.h"

namespace zandrel {

inline constexpr std::size_t kPasswordHistoryLimit = 5;

// `stored` is the item as it is in the vault (none for a new item); `now` is the ISO 8601 time
// written on every entry added by this save and on a changed password's revision date.
CipherView updatePasswordHistory(CipherView edited, const CipherView* stored, const std::string& now);

}  // namespace zandrel
