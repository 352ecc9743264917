#include "ui_thread.h"

#include <glib.h>

#include <memory>

namespace zandrel::host {

bool isUiThread() { return g_main_context_is_owner(g_main_context_default()) != FALSE; }

void runOnUiThread(std::function<void()> task) {
  auto* heapTask = new std::function<void()>(std::move(task));
  g_main_context_invoke_full(
      g_main_context_default(), G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heapTask, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace zandrel::host
