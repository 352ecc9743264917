#pragma once
// The desktop's native save dialog and file chooser, opened over the app window.
#include <gtk/gtk.h>

#include <functional>
#include <set>

#include "platform/file_dialogs.h"

namespace zandrel::host {

class GtkFileDialogs final : public FileDialogs {
 public:
  // `parentWindow` gives the window the dialogs belong to (may be null).
  explicit GtkFileDialogs(std::function<GtkWindow*()> parentWindow);

  // Called from workers only; they wait until the user answers.
  std::optional<std::filesystem::path> chooseSavePath(std::string_view proposedName) override;
  std::optional<std::filesystem::path> chooseFileToOpen(const std::vector<std::string>& accept) override;

  // On the UI thread when the window closes: every open dialog answers "cancelled".
  void cancelAll();

 private:
  struct Request;
  std::optional<std::filesystem::path> run(std::function<GtkFileChooserNative*(GtkWindow* parent)> makeDialog);
  static void onResponse(GtkNativeDialog* dialog, gint response, gpointer requestData);

  std::function<GtkWindow*()> parentWindow_;
  std::set<Request*> open_;  // touched on the UI thread only
};

}  // namespace zandrel::host
