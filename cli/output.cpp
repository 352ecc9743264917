#include "output.h"

#include <iostream>

namespace zandrel::cli {

void Output::emit(const nlohmann::ordered_json& record, std::string_view plain) const {
  if (json_) {
    // Text from the command line need not be UTF-8; replace what is not instead of failing.
    std::cout << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return;
  }
  std::cout << plain;
  if (!plain.ends_with('\n')) std::cout << '\n';
}

std::string printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F) {
      shown.push_back(' ');
    } else if (c1) {
      shown.push_back(' ');
      ++i;
    } else {
      shown.push_back(text[i]);
    }
  }
  return shown;
}

}  // namespace zandrel::cli
