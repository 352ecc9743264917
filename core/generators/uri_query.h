#pragma once
// Just enough of URL syntax to read the query of an authenticator URI the way a browser's URL
// parser and form decoder would, without keeping any copy of the text outside wiped storage.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "crypto/bytes.h"

namespace zandrel {

using QueryParameters = std::vector<std::pair<SecureString, SecureString>>;

// The query parameters of a "scheme://authority/path?query#fragment" text, form-decoded
// (percent escapes decoded, "+" read as a space), in order; nothing when the authority is not
// valid URL syntax (a forbidden character in the host, a bad port or IPv6 literal).
std::optional<QueryParameters> parseUriQuery(std::string_view uri);

// The first value of a parameter whose name is exactly `name`.
std::optional<std::string_view> firstQueryValue(const QueryParameters& parameters, std::string_view name);

}  // namespace zandrel
