/*
 * Shows native file choosers for worker threads, which block until the user has answered. run
 * creates a Request, posts the dialog to the UI thread and waits on a future. Either the response
 * signal or cancelAll then calls finish, which delivers the path, or nothing for a cancelled
 * dialog. Open requests are tracked in open_, which is changed on the UI thread, so cancelAll
 * belongs there too.
 */
#include "services/gtk_file_dialogs.h"

#include <future>
#include <stdexcept>
#include <string>

#include "ui_thread.h"

namespace zandrel::host {

// One dialog in progress, allocated by run and deleted by its own finish.
struct GtkFileDialogs::Request {
  GtkFileDialogs* owner;
  GtkFileChooserNative* dialog;
  std::promise<std::optional<std::filesystem::path>> answer;

  // Call it once per request, and do not touch the request afterwards. The signal is disconnected
  // before the request goes, so no late response can reach freed memory. The waiting worker holds
  // the future, whose shared state outlives the deleted promise.
  void finish(std::optional<std::filesystem::path> path) {
    owner->open_.erase(this);
    g_signal_handlers_disconnect_by_data(dialog, this);
    g_object_unref(dialog);
    answer.set_value(std::move(path));
    delete this;
  }
};

GtkFileDialogs::GtkFileDialogs(std::function<GtkWindow*()> parentWindow) : parentWindow_(std::move(parentWindow)) {}

void GtkFileDialogs::onResponse(GtkNativeDialog* dialog, gint response, gpointer requestData) {
  auto* request = static_cast<Request*>(requestData);
  std::optional<std::filesystem::path> chosen;
  // Any other response, such as Cancel or closing the dialog, leaves the path empty.
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* filename = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      chosen = std::filesystem::path(filename);
      g_free(filename);
    }
  }
  request->finish(std::move(chosen));
}

std::optional<std::filesystem::path> GtkFileDialogs::run(
    std::function<GtkFileChooserNative*(GtkWindow* parent)> makeDialog) {
  // On the UI thread the wait below would block the loop that has to show the dialog and deliver
  // its response.
  if (isUiThread()) throw std::logic_error("File dialogs wait for the user; call them from a worker");
  auto* request = new Request{this, nullptr, {}};
  // Taken before the request is posted, since finish may delete it at any time after that.
  auto future = request->answer.get_future();
  runOnUiThread([this, request, makeDialog = std::move(makeDialog)] {
    request->dialog = makeDialog(parentWindow_());
    open_.insert(request);
    g_signal_connect(request->dialog, "response", G_CALLBACK(onResponse), request);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(request->dialog));
  });
  return future.get();
}

std::optional<std::filesystem::path> GtkFileDialogs::chooseSavePath(std::string_view proposedName) {
  return run([name = std::string(proposedName)](GtkWindow* parent) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Save", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    // GTK then asks the user before an existing file is chosen.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name.c_str());
    return dialog;
  });
}

std::optional<std::filesystem::path> GtkFileDialogs::chooseFileToOpen(const std::vector<std::string>& accept) {
  return run([accept](GtkWindow* parent) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Open", parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    // With no patterns there is no filter and every file is shown; otherwise a file needs to match
    // just one of them.
    if (!accept.empty()) {
      GtkFileFilter* filter = gtk_file_filter_new();
      for (const std::string& pattern : accept) gtk_file_filter_add_pattern(filter, pattern.c_str());
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);  // takes the floating reference
    }
    return dialog;
  });
}

// Releases workers blocked in run by answering nullopt. The window's shutdown calls it before
// draining the workers, which would otherwise wait for a user's answer.
void GtkFileDialogs::cancelAll() {
  while (!open_.empty()) {
    // finish erases the request from open_, so the first element is fetched anew each time and the
    // loop comes to an end.
    Request* request = *open_.begin();
    gtk_native_dialog_hide(GTK_NATIVE_DIALOG(request->dialog));
    request->finish(std::nullopt);
  }
}

}  // namespace zandrel::host
