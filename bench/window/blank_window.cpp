// The floor for start-up and memory figures: a bare GTK window with a WebKitGTK view showing a
// blank page, configured like the app's view (no GPU compositing). With --webkit-defaults it
// keeps WebKit's own settings instead. Prints "first screen drawn" once the page has painted,
// then runs until closed.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kBlankPage =
    "<!doctype html><title>blank</title><body></body><script>"
    "requestAnimationFrame(() => requestAnimationFrame(() => webkit.messageHandlers.ready.postMessage('')));"
    "</script>";

void onReady(WebKitUserContentManager* /*manager*/, WebKitJavascriptResult* /*result*/, gpointer /*unused*/) {
  std::printf("first screen drawn\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1180, 780);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  WebKitUserContentManager* contentManager = webkit_user_content_manager_new();
  g_signal_connect(contentManager, "script-message-received::ready", G_CALLBACK(onReady), nullptr);
  webkit_user_content_manager_register_script_message_handler(contentManager, "ready");

  const bool webkitDefaults = argc > 1 && std::strcmp(argv[1], "--webkit-defaults") == 0;
  WebKitSettings* settings = webkit_settings_new();
  if (!webkitDefaults) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            contentManager, "settings", settings, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kBlankPage, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(settings);
  g_object_unref(contentManager);
  g_object_unref(context);
  return 0;
}
