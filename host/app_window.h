#pragma once
// The one window `main`: a native GTK window holding the web view that shows the app page.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <stdexcept>
#include <string>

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
  // Shows the page from the app's other host in a new web process, while the old view and its
  // process end with everything its JavaScript heap held. The web view's JavaScript context in
  // this process also collects the bridge messages and answers it still holds, so that they are
  // wiped with the rest of the heap.
  void showFreshPage();
  // Starts, a moment from now, the web process the next fresh page will be shown in.
  void prepareFreshPage();

 private:
  WebKitWebView* createView(bool controlledByAutomation, std::unique_ptr<ScriptBridge>& bridge);
  WebKitWebView* createShownView(bool controlledByAutomation);
  void showView(WebKitWebView* view);
  void prepareSpareView();
  void dropSpareView();
  static void onSpareProcessEnded(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  std::string currentPageUrl() const;
  bool isAppPageShown() const;
  static void onAutomationStarted(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);
  static void onAutomationEnded(gpointer self, GObject* session);
  static WebKitWebView* onCreateAutomationView(WebKitAutomationSession* session, gpointer self);

  Parts parts_;
  bool automation_;
  GtkWindow* window_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  WebKitWebView* view_ = nullptr;  // owned by the window once added
  // A view whose web process has started and loaded the page in standby, which waits without
  // asking the host anything until it is shown: starting a sandboxed web process is most of what
  // a fresh page costs. It never saw the vault, since its bridge answers nothing while it waits.
  WebKitWebView* spare_ = nullptr;
  GtkWidget* spareHolder_ = nullptr;  // the off-screen window the spare waits in
  guint spareTimer_ = 0;
  // While WebDriver drives the view, it must stay the view WebDriver made; a spare asked for
  // meanwhile is made once the driver has gone.
  bool driven_ = false;
  bool spareWanted_ = false;
  std::unique_ptr<ScriptBridge> bridge_;       // the shown view's
  std::unique_ptr<ScriptBridge> spareBridge_;  // the spare's
};

}  // namespace zandrel::host
