#include "ui_thread.h"

#include <glib.h>

#include <memory>

namespace zandrel::host {

bool isUiThread() { return g_main_context_is_owner(g_main_context_default()) != FALSE; }

void runOnUiThread(std::function<void()> task) {
  // Always queued, never run in place: g_main_context_invoke would run the task on the calling
  // worker whenever the UI thread happens not to hold the context.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace zandrel::host
