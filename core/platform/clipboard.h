#pragma once
// The system clipboard, provided by the host. Calls may come from any thread; the host moves them
// to its UI thread.
#include <optional>
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Throws std::runtime_error with a user-facing text when the text cannot be placed.
  virtual void writeText(std::string_view text) = 0;
  // None when the clipboard holds no text or cannot be read.
  virtual std::optional<SecureString> readText() = 0;
};

}  // namespace zandrel
