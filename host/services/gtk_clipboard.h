#pragma once
// The desktop clipboard through GTK. Copied text is offered with the usual text targets plus the
// password-manager hint that tells clipboard histories not to keep it.
#include "platform/clipboard.h"

namespace zandrel::host {

class GtkClipboardService final : public Clipboard {
 public:
  // Both calls may come from any thread; GTK work happens on the UI thread.
  void writeText(std::string_view text) override;
  std::optional<SecureString> readText() override;
};

}  // namespace zandrel::host
