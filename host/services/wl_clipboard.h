#pragma once
// The clipboard through wl-clipboard's wl-copy and wl-paste, for Wayland sessions. A Wayland
// compositor lets a window own the clipboard only while it has the focus, so GTK could not take a
// copied password off it again once the user has switched to the window they pasted into; the
// tools speak the compositor's data-control protocol, which has no such condition. The secret
// goes to wl-copy on its standard input, never on its command line.
#include <memory>
#include <string>

#include "platform/clipboard.h"

namespace zandrel::host {

class WlClipboardService final : public Clipboard {
 public:
  // The service when this is a Wayland session and both tools are installed; else none.
  static std::unique_ptr<WlClipboardService> ifAvailable();

  WlClipboardService(std::string copyTool, std::string pasteTool)
      : copyTool_(std::move(copyTool)), pasteTool_(std::move(pasteTool)) {}

  // Any thread. An empty text clears the clipboard.
  void writeText(std::string_view text) override;
  std::optional<SecureString> readText() override;

 private:
  std::string copyTool_;
  std::string pasteTool_;
};

}  // namespace zandrel::host
