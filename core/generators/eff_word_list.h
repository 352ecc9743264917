#pragma once
// The EFF long word list (7,776 words in the published dice order), compiled into the binary
// from eff_large_wordlist.txt by the build.
#include <array>
#include <string_view>

namespace zandrel {
extern const std::array<std::string_view, 7776> kEffLargeWordList;
}  // namespace zandrel
