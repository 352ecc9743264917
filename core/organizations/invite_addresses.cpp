/*
 * Walks the text by hopping from the next non-separator to the next separator; whether a piece is
 * a well-formed address is not checked, and duplicates stay.
 */
#include "organizations/invite_addresses.h"

namespace zandrel {

std::vector<std::string> splitInviteAddresses(std::string_view text) {
  constexpr std::string_view separators = " \t\r\n\f\v,;";
  std::vector<std::string> addresses;
  std::size_t start = text.find_first_not_of(separators);
  while (start != std::string_view::npos) {
    const std::size_t end = text.find_first_of(separators, start);
    // With no separator left, the piece runs to the end of the text.
    addresses.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    start = end == std::string_view::npos ? end : text.find_first_not_of(separators, end);
  }
  return addresses;
}

}  // namespace zandrel
