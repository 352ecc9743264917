#pragma once
// Identifiers are inserted into paths as they are; one that could step out of its path segment
// (a "/", "?", "#", "%" or a dot segment) would address another endpoint, so it is refused.
#include <string>
#include <string_view>

namespace zandrel::api {

std::string pathSegment(std::string_view id);

}  // namespace zandrel::api
