#pragma once
// For the front ends without a clipboard (the terminal tool prints values instead; the demo
// seeder never copies): any copy is refused, so the store tells the user it did not happen.
#include <stdexcept>

#include "platform/clipboard.h"

namespace zandrel {

class NoClipboard final : public Clipboard {
 public:
  void writeText(std::string_view) override { throw std::runtime_error("There is no clipboard here"); }
  std::optional<SecureString> readText() override { return std::nullopt; }
};

}  // namespace zandrel
