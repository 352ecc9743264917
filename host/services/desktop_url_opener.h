#pragma once
// Hands http, https, mailto and tel URLs to the desktop's default handler; refuses the rest.
#include "platform/url_opener.h"

namespace zandrel::host {

class DesktopUrlOpener final : public UrlOpener {
 public:
  // A URL without a scheme is opened as https. From a worker it waits for the launcher and
  // throws its failure; on the UI thread it starts the launch and only logs a failure, so the
  // window never waits.
  void openUrl(std::string_view url) override;
};

}  // namespace zandrel::host
