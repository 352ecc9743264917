#pragma once
#include <string>
#include <string_view>

namespace zandrel {

// Trims white space and trailing slashes, and puts https:// in front of an address typed
// without a scheme.
std::string normalizeServerUrl(std::string_view text);

}  // namespace zandrel
