#include "api/server_url.h"

#include <algorithm>
#include <cctype>

namespace zandrel {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix,
                            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

bool isSpace(unsigned char c) { return std::isspace(c) != 0; }

}  // namespace

std::string normalizeServerUrl(std::string_view text) {
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  if (text.empty() || startsWithIgnoringCase(text, "http://") || startsWithIgnoringCase(text, "https://"))
    return std::string(text);
  return "https://" + std::string(text);
}

}  // namespace zandrel
