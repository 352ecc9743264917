/*
 * Checks a URL with urlForDesktop and launches it asynchronously through GIO. On the UI thread
 * openUrl returns as soon as the launch has begun. On a worker it posts the launch to the UI
 * thread and blocks on a future until the callback reports the outcome.
 */
#include "services/desktop_url_opener.h"

#include <gio/gio.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "services/url_rules.h"
#include "ui_thread.h"

namespace zandrel::host {

namespace {

using Done = std::function<void(std::optional<std::string> failure)>;

void launch(const std::string& url, Done done) {
  g_app_info_launch_default_for_uri_async(
      url.c_str(), nullptr, nullptr,
      [](GObject* /*source*/, GAsyncResult* result, gpointer data) {
        // Takes back the heap copy made for this call, so it is freed on both paths.
        std::unique_ptr<Done> onDone(static_cast<Done*>(data));
        GError* error = nullptr;
        if (g_app_info_launch_default_for_uri_finish(result, &error)) {
          (*onDone)(std::nullopt);
          return;
        }
        // The text is copied before the GError that owns it is cleared.
        std::string message = error != nullptr ? error->message : "Could not open url";
        g_clear_error(&error);
        (*onDone)(std::move(message));
      },
      new Done(std::move(done)));
}

}  // namespace

void DesktopUrlOpener::openUrl(std::string_view requested) {
  const auto allowed = urlForDesktop(requested);
  if (!allowed) throw std::runtime_error("Not allowed to open url " + withDefaultScheme(requested));
  const std::string& url = *allowed;
  // Waiting here would block the very loop that delivers the launch callback.
  if (isUiThread()) {
    launch(url, [](std::optional<std::string> failure) {
      if (failure) g_warning("Could not open a link: %s", failure->c_str());
    });
    return;
  }
  // Shared because std::function needs a copyable callable and a promise can only be moved.
  auto promise = std::make_shared<std::promise<std::optional<std::string>>>();
  auto future = promise->get_future();
  runOnUiThread([url, promise] {
    launch(url, [promise](std::optional<std::string> failure) { promise->set_value(std::move(failure)); });
  });
  if (auto failure = future.get()) throw std::runtime_error(*failure);
}

}  // namespace zandrel::host
