#pragma once
// Hands a URL to the desktop's default handler for its scheme (browser, mail program).
#include <string_view>

namespace zandrel {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Throws std::runtime_error with the refusal or the launcher's failure text.
  virtual void openUrl(std::string_view url) = 0;
};

}  // namespace zandrel
