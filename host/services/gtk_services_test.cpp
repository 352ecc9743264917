// The GTK services against a real display (the test runs under Xvfb): what another program sees
// on the clipboard, and the native file dialogs answering the worker that waits for them.
#include <gtk/gtk.h>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

#include "services/gtk_clipboard.h"
#include "services/gtk_file_dialogs.h"

namespace zandrel::host {
namespace {

// The test's own thread plays the UI thread here, and service calls that may wait run on a worker
// through `onWorker`.
class GtkServicesTest : public ::testing::Test {
 protected:
  // `gtk_init_check` reports a missing display as false where `gtk_init` would end the whole test
  // program.
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (Xvfb)"; }

  // Runs `work` on a worker while this thread, as the UI thread, keeps the main context turning
  // and runs `onUi` once per turn until the worker is done.
  template <typename Work>
  auto onWorker(
      Work work, const std::function<void()>& onUi = [] {}) {
    // Held across the whole loop, so `isUiThread()` stays true here and false on the worker
    // between iterations as well.
    g_main_context_acquire(g_main_context_default());
    auto future = std::async(std::launch::async, std::move(work));
    // A wait of zero only polls. Blocking on the future here would hang as soon as the worker
    // waits for something queued on this context.
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      // FALSE keeps an iteration from blocking when no source is ready, so `onUi` and the check of
      // the future still get their turn.
      g_main_context_iteration(g_main_context_default(), FALSE);
      onUi();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    g_main_context_release(g_main_context_default());
    // Also rethrows here whatever `work` threw on the worker.
    return future.get();
  }

  // Finds the GTK dialog behind the native chooser by looking through the process's toplevel
  // windows; null while none is visible. With several visible, the last in the list wins.
  static GtkDialog* openFileChooserDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkDialog* found = nullptr;
    for (GList* item = windows; item != nullptr; item = item->next) {
      if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
        found = GTK_DIALOG(item->data);
      }
    }
    // Frees the list only; the windows in it are not referenced for the caller.
    g_list_free(windows);
    return found;
  }
};

TEST_F(GtkServicesTest, CopiedTextCarriesThePasswordManagerHint) {
  GtkClipboardService clipboard;
  onWorker([&clipboard] { clipboard.writeText("correct horse"); });

  g_main_context_acquire(g_main_context_default());
  GtkClipboard* system = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  EXPECT_TRUE(gtk_clipboard_wait_is_text_available(system));
  GtkSelectionData* hint =
      gtk_clipboard_wait_for_contents(system, gdk_atom_intern_static_string("x-kde-passwordManagerHint"));
  ASSERT_NE(hint, nullptr);
  gint length = 0;
  const guchar* data = gtk_selection_data_get_data_with_length(hint, &length);
  // Built from pointer and length, so a stray trailing byte would fail the comparison too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)), "secret");
  gtk_selection_data_free(hint);
  g_main_context_release(g_main_context_default());

  const auto readBack = onWorker([&clipboard] { return clipboard.readText(); });
  ASSERT_TRUE(readBack);
  EXPECT_EQ(std::string(readBack->data(), readBack->size()), "correct horse");
}

TEST_F(GtkServicesTest, SaveDialogAnswersTheChosenPathOrNothingWhenCancelled) {
  GtkFileDialogs dialogs([] { return static_cast<GtkWindow*>(nullptr); });
  const auto folder = std::filesystem::temp_directory_path();

  // The second callback runs on every turn because the dialog shows up only after the worker's
  // request has reached this thread; until then it finds nothing and does nothing.
  const auto chosen = onWorker([&dialogs] { return dialogs.chooseSavePath("export.json"); },
                               [&folder] {
                                 if (GtkDialog* dialog = openFileChooserDialog()) {
                                   gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.c_str());
                                   gtk_dialog_response(dialog, GTK_RESPONSE_ACCEPT);
                                 }
                               });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->filename(), "export.json");

  const auto cancelled = onWorker([&dialogs] { return dialogs.chooseFileToOpen({"*.json"}); },
                                  [] {
                                    if (GtkDialog* dialog = openFileChooserDialog())
                                      gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
                                  });
  EXPECT_FALSE(cancelled);
}

TEST_F(GtkServicesTest, ClosingTheWindowCancelsOpenDialogs) {
  GtkFileDialogs dialogs([] { return static_cast<GtkWindow*>(nullptr); });
  const auto answer = onWorker([&dialogs] { return dialogs.chooseSavePath("a.csv"); },
                               [&dialogs] {
                                 // Waits for a visible dialog first: a cancel sent before that
                                 // would find none to answer.
                                 if (openFileChooserDialog() != nullptr) dialogs.cancelAll();
                               });
  EXPECT_FALSE(answer);
}

TEST_F(GtkServicesTest, DialogsRefuseTheUiThread) {
  GtkFileDialogs dialogs([] { return static_cast<GtkWindow*>(nullptr); });
  // Owning the context is what makes this thread the UI thread for `isUiThread()`. Waiting here
  // could never end, since this same thread would have to deliver the answer.
  g_main_context_acquire(g_main_context_default());
  EXPECT_THROW(dialogs.chooseSavePath("x"), std::logic_error);
  g_main_context_release(g_main_context_default());
}

}  // namespace
}  // namespace zandrel::host
