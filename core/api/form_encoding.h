#pragma once
// application/x-www-form-urlencoded bodies as browsers write them (space as "+"). The result is
// a wiping buffer because token-endpoint forms carry password hashes and refresh tokens.
#include <string_view>
#include <utility>
#include <vector>

#include "crypto/bytes.h"

namespace zandrel {

using FormFields = std::vector<std::pair<std::string_view, std::string_view>>;

Bytes formUrlEncode(const FormFields& fields);

}  // namespace zandrel
