/*
 * Returns an identifier unchanged or throws std::invalid_argument, so callers can join the result
 * into a path directly.
 */
#include "api/path_segment.h"

#include <stdexcept>

namespace zandrel::api {

std::string pathSegment(std::string_view id) {
  const bool unsafe =
      id.empty() || id == "." || id == ".." || id.find_first_of("/?#%\\ \t\r\n") != std::string_view::npos;
  if (unsafe) throw std::invalid_argument("Invalid identifier");
  return std::string(id);
}

}  // namespace zandrel::api
