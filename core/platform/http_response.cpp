/*
 * Finds a response header by scanning the list in order, and gives nullopt when no name matches.
 */
#include <algorithm>
#include <cctype>

#include "platform/http_client.h"

namespace zandrel {

namespace {
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The unsigned char parameters matter: std::tolower is undefined for negative char values.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace zandrel
