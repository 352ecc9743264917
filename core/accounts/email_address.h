#pragma once
// Whether a normalised e-mail address (see normalizeEmail) has the shape of one: something, an at
// sign, something, a dot, something, without white space. Enough to catch a typo before any
// server call.
#include <string_view>

namespace zandrel {

bool looksLikeEmailAddress(std::string_view email);

}  // namespace zandrel
