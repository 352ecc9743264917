/*
 * Prepares the GTK window and the WebKit objects in the constructor, but makes the web view later,
 * in createView. A normal run gets there from show(), an automated one from the session's
 * create-web-view signal. The context, content manager and settings come first because the view is
 * constructed from them. view_ is null until a view exists and again once that view is gone, and
 * both the bridge's page check and the one-view rule read it.
 */
#include "app_window.h"

#include <string>

#include "assets/asset_scheme.h"
#include "navigation_policy.h"
#include "page_scripts.h"
#include "services/url_rules.h"

namespace zandrel::host {

namespace {

constexpr int kInitialWidth = 1180;
constexpr int kInitialHeight = 780;
constexpr int kMinimumWidth = 360;
constexpr int kMinimumHeight = 560;

// The page's layout is designed for 100 %; whatever tries to zoom the view is undone.
void keepZoomAtOne(WebKitWebView* view, GParamSpec* /*property*/, gpointer /*unused*/) {
  // Setting the level fires notify::zoom-level again, so the comparison ends the recursion: a zoom
  // to 1.2 is put back to 1.0, and the nested call finds 1.0 and does nothing.
  if (webkit_web_view_get_zoom_level(view) != 1.0) webkit_web_view_set_zoom_level(view, 1.0);
}

gboolean reloadAfterCrash(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer /*unused*/) {
  g_warning("The page's process ended (reason %d); reloading", static_cast<int>(reason));
  // Loads the start page by its address, not the one the view was showing; whatever the page held
  // in memory went with its process.
  webkit_web_view_load_uri(view, std::string(kAppPageUrl).c_str());
  return TRUE;
}

void closeWindow(WebKitWebView* /*view*/, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

}  // namespace

AppWindow::AppWindow(Parts parts, GtkApplication* app, bool automation) : parts_(parts), automation_(automation) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window == nullptr) throw StartupError("could not create the window");
  window_ = GTK_WINDOW(window);
  gtk_window_set_title(window_, "Zandrel");
  gtk_window_set_default_size(window_, kInitialWidth, kInitialHeight);
  GdkGeometry minimum{};
  minimum.min_width = kMinimumWidth;
  minimum.min_height = kMinimumHeight;
  // Only the fields named by the hint flag are read, so the rest of the zeroed geometry sets no
  // limit.
  gtk_window_set_geometry_hints(window_, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_application_add_window(app, window_);

  // Nothing of the page is kept on disk: the core owns all persisted state.
  context_ = webkit_web_context_new_ephemeral();
  if (context_ == nullptr) throw StartupError("could not create the web view's context");
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerAssetScheme(context_, parts_.assets, parts_.pagePolicy);

  contentManager_ = webkit_user_content_manager_new();
  installPageScripts(contentManager_);
  // No view exists yet, so the bridge gets a callback that looks at view_ when it is called.
  // Capturing `this` relies on the window not being copyable and on the destructor dropping the
  // bridge.
  bridge_ = std::make_unique<ScriptBridge>(contentManager_, parts_.commands, [this] { return isAppPageShown(); });

  settings_ = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings_, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings_, FALSE);
  // The page is a plain document of lists and forms: drawn without GPU compositing it needs
  // no GL context and no compositor layers, which saves the web process tens of megabytes and
  // part of its start-up, and keeps it clear of GPU driver faults.
  webkit_settings_set_hardware_acceleration_policy(settings_, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  if (automation_) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }
}

// Events lose their target first, then the bridge goes while the content manager it was built on
// is still referenced, and the three WebKit objects are released last. The GTK window is not
// destroyed here, since it belongs to the application.
AppWindow::~AppWindow() {
  parts_.events.setTarget(nullptr);
  bridge_.reset();
  if (settings_ != nullptr) g_object_unref(settings_);
  if (contentManager_ != nullptr) g_object_unref(contentManager_);
  if (context_ != nullptr) g_object_unref(context_);
}

void AppWindow::show() {
  // Under automation the window first appears empty; the view is added when the driver asks for
  // one.
  if (!automation_) createView(false);
  gtk_widget_show_all(GTK_WIDGET(window_));
}

void AppWindow::present() { gtk_window_present(window_); }

WebKitWebView* AppWindow::createView(bool controlledByAutomation) {
  // The context, content manager and automation flag can only be given at construction, so the
  // view is made with g_object_new and not adjusted afterwards.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                            contentManager_, "settings", settings_, "is-controlled-by-automation",
                                            controlledByAutomation, nullptr));
  if (view == nullptr) throw StartupError("could not create the web view");
  view_ = view;
  // GObject sets view_ to null when the view is destroyed, for instance along with its window, so
  // isAppPageShown does not read a dead pointer.
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  installNavigationPolicy(view, parts_.urlOpener);
  g_signal_connect(view, "notify::zoom-level", G_CALLBACK(keepZoomAtOne), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(reloadAfterCrash), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(closeWindow), window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  parts_.events.setTarget(view);
  // Loading comes last, so the navigation policy, the signal handlers and the event target are in
  // place for the very first page.
  webkit_web_view_load_uri(view, std::string(kAppPageUrl).c_str());
  return view;
}

// False before a view exists, after it is destroyed, while it has no address yet, and on an
// address outside the app.
bool AppWindow::isAppPageShown() const {
  if (view_ == nullptr) return false;
  const char* uri = webkit_web_view_get_uri(view_);
  return uri != nullptr && isAppUrl(uri);
}

void AppWindow::onAutomationStarted(WebKitWebContext* /*context*/, WebKitAutomationSession* session, gpointer self) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Zandrel");
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  // The session keeps its own reference to the info, so the one made here is dropped.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateAutomationView), self);
}

WebKitWebView* AppWindow::onCreateAutomationView(WebKitAutomationSession* /*session*/, gpointer self) {
  auto* window = static_cast<AppWindow*>(self);
  // The app has one window and one view; a second browsing context is refused.
  if (window->view_ != nullptr) return nullptr;
  // WebKit accepts only a view marked as controlled by automation as the answer to this signal.
  return window->createView(true);
}

}  // namespace zandrel::host
