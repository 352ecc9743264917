/*
 * Puts text on the GTK clipboard and reads it back as SecureString. Writing registers callbacks:
 * GTK calls provide when another program asks for the content, and release when the content is
 * replaced or cleared. Reading takes one of two ways, depending on whether the caller is on the UI
 * thread.
 */
#include "services/gtk_clipboard.h"

#include <gtk/gtk.h>

#include <cstring>
#include <future>
#include <memory>
#include <stdexcept>

#include "ui_thread.h"

namespace zandrel::host {

namespace {

// GTK passes these numbers back to provide, which uses them to tell a text request from a hint
// request.
constexpr guint kTextInfo = 0;
constexpr guint kHintInfo = 1;
constexpr const char* kPasswordHintTarget = "x-kde-passwordManagerHint";

GtkClipboard* systemClipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

void provide(GtkClipboard* /*clipboard*/, GtkSelectionData* selection, guint info, gpointer data) {
  const auto& text = *static_cast<const SecureString*>(data);
  if (info == kHintInfo) {
    static constexpr char kSecret[] = "secret";
    // The data is in units of 8 bits, and the terminating zero is left out, so 6 bytes are sent.
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                           reinterpret_cast<const guchar*>(kSecret), sizeof(kSecret) - 1);
    return;
  }
  gtk_selection_data_set_text(selection, text.data(), static_cast<gint>(text.size()));
}

void release(GtkClipboard* /*clipboard*/, gpointer data) { delete static_cast<SecureString*>(data); }

// The target table is a copy made from the list, so the list can go at once, and the table itself
// once the clipboard has been set.
void setOnUiThread(std::string_view text) {
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, kTextInfo);
  gtk_target_list_add(list, gdk_atom_intern_static_string(kPasswordHintTarget), 0, kHintInfo);
  gint count = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
  gtk_target_list_unref(list);
  // Must stay alive as long as the clipboard offers it; on success GTK owns it and frees it
  // through release.
  auto* owned = new SecureString(text);
  const gboolean placed =
      gtk_clipboard_set_with_data(systemClipboard(), targets, static_cast<guint>(count), provide, release, owned);
  gtk_target_table_free(targets, count);
  // After a failure GTK does not call release, so the text is freed here.
  if (!placed) {
    delete owned;
    throw std::runtime_error("Could not copy to clipboard");
  }
}

// Takes ownership of a string allocated by GTK and wipes it before freeing. explicit_bzero is used
// because a plain memset just before a free may be optimized away.
std::optional<SecureString> takeText(gchar* text) {
  if (text == nullptr) return std::nullopt;
  SecureString result(text);
  explicit_bzero(text, std::strlen(text));
  g_free(text);
  return result;
}

}  // namespace

void GtkClipboardService::writeText(std::string_view text) {
  // The lambda holds only a view, so it has to run while the caller's text still exists.
  callOnUiThread([text] { setOnUiThread(text); });
}

std::optional<SecureString> GtkClipboardService::readText() {
  // This GTK call runs the main loop while it waits, so other events may be handled before it
  // returns.
  if (isUiThread()) return takeText(gtk_clipboard_wait_for_text(systemClipboard()));
  // From a worker: ask asynchronously on the UI thread so it never spins a nested loop.
  using Promise = std::promise<std::optional<SecureString>>;
  auto promise = std::make_unique<Promise>();
  auto future = promise->get_future();
  // The promise travels as a raw pointer through the C callback, which takes ownership again and
  // frees it after setting the value.
  runOnUiThread([raw = promise.release()] {
    gtk_clipboard_request_text(
        systemClipboard(),
        [](GtkClipboard* /*clipboard*/, const gchar* text, gpointer data) {
          std::unique_ptr<Promise> owned(static_cast<Promise*>(data));
          owned->set_value(text != nullptr ? std::optional<SecureString>(SecureString(text)) : std::nullopt);
        },
        raw);
  });
  return future.get();
}

}  // namespace zandrel::host
