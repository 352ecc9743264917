/*
 * Runs one wl-copy or wl-paste process for each clipboard access and blocks the calling thread
 * until it ends. The service is handed out when GDK's display is Wayland and both tools are found
 * in the path. Writing pipes the text in and throws on failure, while reading moves the output
 * into a SecureString and wipes the buffer it came in.
 */
#include "services/wl_clipboard.h"

#include <gdk/gdkwayland.h>
#include <gio/gio.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace zandrel::host {

namespace {

constexpr const char* kPlainText = "text/plain;charset=utf-8";

// `output` is a reference the caller has to release. It can be set while `ok` is false, when the
// tool ran but exited with an error.
struct Finished {
  bool ok = false;
  GBytes* output = nullptr;  // standard output, when asked for
};

// Runs the tool to its end, with `input` on its standard input when given.
Finished run(const std::vector<const char*>& command, const std::string_view* input, bool wantOutput) {
  // g_subprocess_newv finds the end of the arguments by a null pointer.
  std::vector<const char*> argv = command;
  argv.push_back(nullptr);
  const auto flags =
      static_cast<GSubprocessFlags>((input != nullptr ? G_SUBPROCESS_FLAGS_STDIN_PIPE : G_SUBPROCESS_FLAGS_NONE) |
                                    (wantOutput ? G_SUBPROCESS_FLAGS_STDOUT_PIPE : G_SUBPROCESS_FLAGS_STDOUT_SILENCE) |
                                    G_SUBPROCESS_FLAGS_STDERR_SILENCE);
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_newv(argv.data(), flags, &error);
  if (process == nullptr) {
    g_error_free(error);
    return {};
  }
  // The text is handed over in place: no copy of it is made here.
  GBytes* stdinBytes = input != nullptr ? g_bytes_new_static(input->data(), input->size()) : nullptr;
  Finished finished;
  // Returns after the tool has exited, so the borrowed input outlives its use.
  const gboolean ran =
      g_subprocess_communicate(process, stdinBytes, nullptr, wantOutput ? &finished.output : nullptr, nullptr, &error);
  if (stdinBytes != nullptr) g_bytes_unref(stdinBytes);
  if (!ran) g_error_free(error);
  // `ran` covers the exchange over the pipes; a tool that exits with a status other than 0 shows
  // up here.
  finished.ok = ran && g_subprocess_get_successful(process);
  g_object_unref(process);
  return finished;
}

std::optional<std::string> programInPath(const char* name) {
  gchar* found = g_find_program_in_path(name);
  if (found == nullptr) return std::nullopt;
  std::string path(found);
  g_free(found);
  return path;
}

}  // namespace

std::unique_ptr<WlClipboardService> WlClipboardService::ifAvailable() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_WAYLAND_DISPLAY(display)) return nullptr;
  auto copy = programInPath("wl-copy");
  auto paste = programInPath("wl-paste");
  if (!copy || !paste) return nullptr;
  return std::make_unique<WlClipboardService>(*copy, *paste);
}

void WlClipboardService::writeText(std::string_view text) {
  const bool ok = text.empty() ? run({copyTool_.c_str(), "--clear"}, nullptr, false).ok
                               : run({copyTool_.c_str(), "--type", kPlainText}, &text, false).ok;
  if (!ok) throw std::runtime_error("Could not copy to clipboard");
}

std::optional<SecureString> WlClipboardService::readText() {
  Finished finished = run({pasteTool_.c_str(), "--no-newline", "--type", "text"}, nullptr, true);
  // Null means the tool could not be started or the exchange failed; a failing wl-paste is caught
  // by `ok` below.
  if (finished.output == nullptr) return std::nullopt;
  gsize size = 0;
  auto* data = static_cast<char*>(g_bytes_unref_to_data(finished.output, &size));
  std::optional<SecureString> text;
  // wl-paste fails when the clipboard holds nothing, or nothing that is text.
  if (finished.ok) text.emplace(data, size);
  // Unlike a plain memset before a free, explicit_bzero is not optimised away.
  if (data != nullptr) explicit_bzero(data, size);
  g_free(data);
  return text;
}

}  // namespace zandrel::host
