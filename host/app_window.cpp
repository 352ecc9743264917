#include "app_window.h"

#include <JavaScriptCore/JSBase.h>
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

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
// The spare web process starts this long after it was asked for (the vault opened, a lock, the
// start at the lock screen), so that it does not compete with drawing that screen.
constexpr guint kSpareViewDelayMs = 1000;
// The page loaded ahead, which starts only when the window says so (see main.tsx).
constexpr std::string_view kStandbyPage = "index.html?standby";
constexpr const char* kStartStandbyPage = "window.__zandrelStartStandby()";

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

void loadPageIfNotStarted(GObject* view, GAsyncResult* result, gpointer /*unused*/) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value != nullptr) g_object_unref(value);
  if (error == nullptr) return;
  g_warning("The page loaded ahead did not start (%s); loading it again", error->message);
  g_error_free(error);
  const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view));
  std::string page(uri != nullptr ? uri : kAppPageUrl);
  page.erase(std::min(page.find('?'), page.size()));
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), page.c_str());
}

std::string viewUrl(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr ? uri : "";
}

// Every bridge message arrives, and every answer leaves, as a string of the JavaScript context the
// web view keeps in this process; they stay there until that context collects its garbage, which
// it does when it gets round to it (or drops the context after some idle seconds). A lock collects
// now, so that what is freed is wiped with the rest of the heap. Only the collection for debugging
// is immediate, and it is no public interface: where it is missing, the public hint has to do.
void collectGarbageOf(WebKitWebView* view) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSGlobalContextRef context = webkit_web_view_get_javascript_global_context(view);
  G_GNUC_END_IGNORE_DEPRECATIONS
  using Collect = void (*)(JSContextRef);
  static const auto collectNow =
      reinterpret_cast<Collect>(dlsym(RTLD_DEFAULT, "JSSynchronousGarbageCollectForDebugging"));
  if (collectNow != nullptr) {
    collectNow(context);
  } else {
    JSGarbageCollect(context);
  }
}

constexpr const char* kWebProcessModule = "libzandrel-web-process.so";

// The module that hardens the page's processes: beside the program in the build tree, or where
// the installation put it relative to the program's directory.
std::filesystem::path webProcessModuleDir() {
  std::error_code error;
  const auto programDir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  for (const auto& candidate : {programDir / "web-process", programDir / ZANDREL_WEB_PROCESS_DIR_FROM_BIN}) {
    if (std::filesystem::exists(candidate / kWebProcessModule, error)) return candidate.lexically_normal();
  }
  return {};
}

// The page's processes run in WebKit's sandbox and load the module that makes them untraceable.
void confinePageProcesses(WebKitWebContext* context) {
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  const auto moduleDir = webProcessModuleDir();
  if (moduleDir.empty()) {
    g_warning("%s was not found; the page's processes can be traced by other programs", kWebProcessModule);
    return;
  }
  webkit_web_context_set_web_extensions_directory(context, moduleDir.c_str());
}

// Nothing of the page is kept on disk: the core owns all persisted state. A page that moves to
// another site gets a new web process (see kAppOrigins), which WebKit only does when told to.
WebKitWebContext* newPageContext() {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                  "process-swap-on-cross-site-navigation-enabled", TRUE, nullptr));
  g_object_unref(data);
  return context;
}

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
  gtk_window_set_geometry_hints(window_, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_application_add_window(app, window_);

  context_ = newPageContext();
  if (context_ == nullptr) throw StartupError("could not create the web view's context");
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  confinePageProcesses(context_);
  registerAssetScheme(context_, parts_.assets, parts_.pagePolicy);

  settings_ = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings_, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings_, FALSE);
  // A page left behind would keep its process, and all its heap held, suspended for going back.
  webkit_settings_set_enable_page_cache(settings_, FALSE);
  // The page is a plain document of lists and forms: drawn without GPU compositing it needs
  // no GL context and no compositor layers, which saves the web process tens of megabytes and
  // part of its start-up, and keeps it clear of GPU driver faults.
  webkit_settings_set_hardware_acceleration_policy(settings_, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  if (automation_) {
    webkit_web_context_set_automation_allowed(context_, TRUE);
    g_signal_connect(context_, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }
}

AppWindow::~AppWindow() {
  // The automation session, when there is one, ends with the context below.
  spareWanted_ = false;
  parts_.events.setTarget(nullptr);
  if (spareTimer_ != 0) g_source_remove(spareTimer_);
  dropSpareView();
  if (spareHolder_ != nullptr) gtk_widget_destroy(spareHolder_);
  bridge_.reset();
  if (settings_ != nullptr) g_object_unref(settings_);
  if (context_ != nullptr) g_object_unref(context_);
}

void AppWindow::show() {
  if (!automation_) createShownView(false);
  gtk_widget_show_all(GTK_WIDGET(window_));
}

void AppWindow::present() { gtk_window_present(window_); }

void AppWindow::showFreshPage() {
  if (view_ == nullptr) return;
  const std::string next = pageUrlAtOtherOrigin(currentPageUrl());
  spareWanted_ = false;
  // A lock within the spare's delay: the spare it would make is for a vault no longer open.
  if (spareTimer_ != 0) g_source_remove(std::exchange(spareTimer_, 0));
  if (spare_ != nullptr && viewUrl(spare_) != pageUrlAtOtherOrigin(currentPageUrl(), kStandbyPage)) dropSpareView();
  g_debug("fresh page at lock: %s", spare_ != nullptr ? "in the spare web process" : "in a new web process");
  if (spare_ == nullptr) {
    // WebKit starts the new process for the other host itself (not for a driven page); that
    // takes longer.
    webkit_web_view_load_uri(view_, next.c_str());
    collectGarbageOf(view_);
    return;
  }
  WebKitWebView* fresh = std::exchange(spare_, nullptr);
  gtk_container_remove(GTK_CONTAINER(spareHolder_), GTK_WIDGET(fresh));
  g_signal_handlers_disconnect_by_func(fresh, reinterpret_cast<gpointer>(onSpareProcessEnded), this);
  // The old view goes at once, its process with it, so the vault is off the screen before the
  // lock screen is drawn.
  WebKitWebView* old = view_;
  g_object_remove_weak_pointer(G_OBJECT(old), reinterpret_cast<gpointer*>(&view_));
  view_ = nullptr;
  gtk_widget_destroy(GTK_WIDGET(old));
  bridge_ = std::move(spareBridge_);
  showView(fresh);
  if (webkit_web_view_is_loading(fresh)) {
    webkit_web_view_load_uri(fresh, next.c_str());
  } else {
    // The page waits, loaded and compiled, for the word to start; one that cannot is loaded anew.
    webkit_web_view_evaluate_javascript(fresh, kStartStandbyPage, -1, nullptr, nullptr, nullptr, loadPageIfNotStarted,
                                        nullptr);
  }
  g_object_unref(fresh);
  collectGarbageOf(fresh);
}

void AppWindow::prepareFreshPage() {
  if (driven_) {
    spareWanted_ = true;
    return;
  }
  if (spare_ != nullptr || spareTimer_ != 0) return;
  spareTimer_ = g_timeout_add(
      kSpareViewDelayMs,
      [](gpointer self) -> gboolean {
        auto* window = static_cast<AppWindow*>(self);
        window->spareTimer_ = 0;
        window->prepareSpareView();
        return G_SOURCE_REMOVE;
      },
      this);
}

void AppWindow::prepareSpareView() {
  if (driven_ || spare_ != nullptr || view_ == nullptr) return;
  spare_ = createView(false, spareBridge_);
  g_object_ref_sink(spare_);
  // A view in no window counts as hidden to WebKit, which then holds back the load it is given
  // next, for half a second; in a window drawn off the screen, at the size of ours, it is ready.
  if (spareHolder_ == nullptr) spareHolder_ = gtk_offscreen_window_new();
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  gtk_window_resize(GTK_WINDOW(spareHolder_), width, height);
  gtk_container_add(GTK_CONTAINER(spareHolder_), GTK_WIDGET(spare_));
  gtk_widget_show_all(spareHolder_);
  g_signal_connect(spare_, "web-process-terminated", G_CALLBACK(onSpareProcessEnded), this);
  // At the origin the next fresh page is shown at, so WebKit keeps that page in this process.
  webkit_web_view_load_uri(spare_, pageUrlAtOtherOrigin(currentPageUrl(), kStandbyPage).c_str());
}

void AppWindow::dropSpareView() {
  if (spare_ == nullptr) return;
  g_signal_handlers_disconnect_by_func(spare_, reinterpret_cast<gpointer>(onSpareProcessEnded), this);
  WebKitWebView* spare = std::exchange(spare_, nullptr);
  gtk_widget_destroy(GTK_WIDGET(spare));
  g_object_unref(spare);
  spareBridge_.reset();
}

void AppWindow::onSpareProcessEnded(WebKitWebView* /*view*/, WebKitWebProcessTerminationReason /*reason*/,
                                    gpointer self) {
  static_cast<AppWindow*>(self)->dropSpareView();
}

// Every view has its scripts and its bridge to itself, so a page is answered only while its view
// is the one shown: the spare's page never gets anything from the host while it waits.
WebKitWebView* AppWindow::createView(bool controlledByAutomation, std::unique_ptr<ScriptBridge>& bridge) {
  WebKitUserContentManager* contentManager = webkit_user_content_manager_new();
  installPageScripts(contentManager);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                            contentManager, "settings", settings_, "is-controlled-by-automation",
                                            controlledByAutomation, nullptr));
  g_object_unref(contentManager);
  if (view == nullptr) throw StartupError("could not create the web view");
  bridge = std::make_unique<ScriptBridge>(contentManager, parts_.commands,
                                          [this, view] { return view == view_ && isAppPageShown(); });
  installNavigationPolicy(view, parts_.urlOpener);
  g_signal_connect(view, "notify::zoom-level", G_CALLBACK(keepZoomAtOne), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(closeWindow), window_);
  return view;
}

void AppWindow::showView(WebKitWebView* view) {
  view_ = view;
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(reloadAfterCrash), nullptr);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  parts_.events.setTarget(view);
}

WebKitWebView* AppWindow::createShownView(bool controlledByAutomation) {
  WebKitWebView* view = createView(controlledByAutomation, bridge_);
  showView(view);
  webkit_web_view_load_uri(view, std::string(kAppPageUrl).c_str());
  return view;
}

std::string AppWindow::currentPageUrl() const { return view_ != nullptr ? viewUrl(view_) : std::string(); }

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
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateAutomationView), self);
  static_cast<AppWindow*>(self)->driven_ = true;
  g_object_weak_ref(G_OBJECT(session), onAutomationEnded, self);
}

void AppWindow::onAutomationEnded(gpointer self, GObject* /*session*/) {
  auto* window = static_cast<AppWindow*>(self);
  window->driven_ = false;
  if (std::exchange(window->spareWanted_, false)) window->prepareFreshPage();
}

WebKitWebView* AppWindow::onCreateAutomationView(WebKitAutomationSession* /*session*/, gpointer self) {
  auto* window = static_cast<AppWindow*>(self);
  // The app has one window and one view; a second browsing context is refused.
  if (window->view_ != nullptr) return nullptr;
  return window->createShownView(true);
}

}  // namespace zandrel::host
