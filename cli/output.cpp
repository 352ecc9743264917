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

}  // namespace zandrel::cli
