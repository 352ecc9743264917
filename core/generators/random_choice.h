#pragma once
// Uniform picks for the generators, all drawn through `randomInt`.
#include <cstddef>
#include <string_view>

#include "crypto/random.h"

namespace zandrel {

inline std::size_t randomIndex(std::size_t size) {
  return static_cast<std::size_t>(randomInt(0, static_cast<std::int64_t>(size) - 1));
}

inline char randomCharOf(std::string_view set) { return set[randomIndex(set.size())]; }

// A random word of the EFF long word list.
std::string_view randomWord();

}  // namespace zandrel
