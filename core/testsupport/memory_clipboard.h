#pragma once
// Stands in for the desktop clipboard, which only the window has.
#include <mutex>

#include "platform/clipboard.h"

namespace zandrel::test {

class MemoryClipboard final : public Clipboard {
 public:
  void writeText(std::string_view text) override {
    std::lock_guard lock(mutex_);
    text_ = SecureString(text);
  }
  std::optional<SecureString> readText() override {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  std::mutex mutex_;
  std::optional<SecureString> text_;
};

}  // namespace zandrel::test
