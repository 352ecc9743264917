#pragma once
// One window per data directory. The window owns a name on the session bus made from the
// application id and its data directory; a second start on the same directory hands its request
// (show the window, or lock it) to the first, waits for its answer and ends. Windows on other data directories, and
// windows driven by WebKitWebDriver, never meet.
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace zandrel::host {

// The bus name for a window on `dataDir`: the bare application id for the default directory, the
// id with a digest of the directory's absolute path appended for any other.
std::string applicationIdFor(const std::filesystem::path& dataDir, const std::filesystem::path& defaultDataDir);

class SingleInstance {
 public:
  // A later start's command line, handed to the window; the answer is that start's exit status.
  using RequestHandler = std::function<int(std::span<const char* const> args)>;

  // With `unique` false, every start is a window of its own and owns no bus name.
  SingleInstance(const std::string& applicationId, bool unique);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Registers on the session bus; false when a window on the same data directory runs already.
  // Without a session bus this start is the window. Throws when registering fails otherwise.
  bool becomeWindow();
  // For the start that is the window: what it does with its own command line and with those of
  // later starts. Until one is set, requests are answered with success and nothing done.
  void onRequest(RequestHandler handler) { handler_ = std::move(handler); }

  GtkApplication* application() const { return app_; }
  // In the window: turns the main loop until its last window closes. In a later start: hands the
  // command line to the window and returns the window's answer.
  int run(int argc, char** argv);

 private:
  static int onCommandLine(GApplication* app, GApplicationCommandLine* commandLine, gpointer self);

  GtkApplication* app_;
  RequestHandler handler_;
};

}  // namespace zandrel::host
