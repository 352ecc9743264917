#pragma once
// The one window `main`: a native GTK window holding the web view that shows the app page.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <stdexcept>

#include "assets/asset_catalog.h"
#include "assets/page_policy.h"
#include "bridge/command_table.h"
#include "bridge/host_events.h"
#include "bridge/script_bridge.h"

namespace zandrel {
class UrlOpener;
}

namespace zandrel::host {

// The window or its web view could not be made; the process ends with this message.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AppWindow {
 public:
  struct Parts {
    const CommandTable& commands;
    HostEvents& events;
    UrlOpener& urlOpener;
    const AssetCatalog& assets;
    const PagePolicy& pagePolicy;
  };

  // With `automation`, the view is made when WebKitWebDriver asks for it; otherwise at show().
  // The window belongs to `app`, whose main loop ends when it closes.
  AppWindow(Parts parts, GtkApplication* app, bool automation);
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  GtkWindow* gtkWindow() const { return window_; }
  void show();
  // Brings the window to the front, as for a second start of the application.
  void present();
  // Loads the page from the app's other host, which WebKit gives a new web process while the
  // old one ends with everything its JavaScript heap held. The web view's JavaScript context in
  // this process also collects the bridge messages and answers it still holds, so that they are
  // wiped with the rest of the heap.
  void showFreshPage();

 private:
  WebKitWebView* createView(bool controlledByAutomation);
  bool isAppPageShown() const;
  static void onAutomationStarted(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* onCreateAutomationView(WebKitAutomationSession* session, gpointer self);

  Parts parts_;
  bool automation_;
  GtkWindow* window_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* contentManager_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  WebKitWebView* view_ = nullptr;  // owned by the window once added
  std::unique_ptr<ScriptBridge> bridge_;
};

}  // namespace zandrel::host
