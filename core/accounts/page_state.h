#pragma once
// What the page may see of the application state: everything it draws, nothing secret. The key
// ring, tokens, automatic-unlock key and the decrypted vault never leave the core (the page asks
// for vault rows by query instead).
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/app_state.h"

namespace zandrel {

// The named fields of `state` in their page form; "ring" and "vault" become "unlocked" and
// "vaultRevision".
nlohmann::ordered_json pageFields(const AppState& state, const std::vector<std::string_view>& fields);
nlohmann::ordered_json pageState(const AppState& state);

}  // namespace zandrel
