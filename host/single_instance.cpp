/*
 * Gives each data directory its own application id and lets GApplication find out whether a window
 * already holds it. `applicationIdFor` makes the id, `becomeWindow` registers it, and `run` then
 * either serves the main loop or forwards the command line. In the window, its own command line
 * and those of later starts all arrive in `onCommandLine`, which passes them to the handler.
 */
#include "single_instance.h"

#include <algorithm>
#include <stdexcept>

#include "platform/data_dir.h"

namespace zandrel::host {

namespace {

// Enough of the digest that two directories of one user never share a name.
constexpr std::size_t kDigestLength = 16;

// "dir", "dir/" and "x/../dir" are one directory, and so is a link to it.
std::filesystem::path absoluteOf(const std::filesystem::path& path) {
  auto absolute = std::filesystem::absolute(path).lexically_normal();
  // "dir/" normalises to a path with an empty last part, which is dropped here. The root has no
  // relative part and is kept.
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  std::error_code error;
  // Resolves links in the part of the path that exists, so a directory not yet created gets an id
  // as well.
  auto canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute : canonical;
}

}  // namespace

std::string applicationIdFor(const std::filesystem::path& dataDir, const std::filesystem::path& defaultDataDir) {
  const std::string path = absoluteOf(dataDir).string();
  if (path == absoluteOf(defaultDataDir).string()) return std::string(APPLICATION_ID);
  gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, path.c_str(), static_cast<gssize>(path.size()));
  // A bus name element may not start with a digit, hence the letter before the digest.
  std::string id = std::string(APPLICATION_ID) + ".d" + std::string(digest, kDigestLength);
  g_free(digest);
  return id;
}

SingleInstance::SingleInstance(const std::string& applicationId, bool unique)
    : app_(gtk_application_new(applicationId.c_str(), unique ? G_APPLICATION_HANDLES_COMMAND_LINE
                                                             : GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE |
                                                                                 G_APPLICATION_NON_UNIQUE))) {
  // The destructor does not run after this throw, and with a null `app_` there is nothing to
  // release.
  if (app_ == nullptr) throw std::runtime_error("the application id " + applicationId + " is not valid");
  g_signal_connect(app_, "command-line", G_CALLBACK(onCommandLine), this);
}

SingleInstance::~SingleInstance() { g_object_unref(app_); }

bool SingleInstance::becomeWindow() {
  GError* error = nullptr;
  // Registering apart from `run` lets the caller learn which role it has before it builds a
  // window.
  if (!g_application_register(G_APPLICATION(app_), nullptr, &error)) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error("could not register the application: " + message);
  }
  return !g_application_get_is_remote(G_APPLICATION(app_));
}

int SingleInstance::run(int argc, char** argv) { return g_application_run(G_APPLICATION(app_), argc, argv); }

int SingleInstance::onCommandLine(GApplication* /*app*/, GApplicationCommandLine* commandLine, gpointer self) {
  auto* instance = static_cast<SingleInstance*>(self);
  // GApplication sends the returned number back to the start that asked, as its exit status.
  if (!instance->handler_) return 0;
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
  // Skips the program name; `min` keeps the range empty, not reversed, if there are no arguments.
  // The strings are freed right after the call, so a handler must copy what it keeps.
  const int status = instance->handler_(std::span<const char* const>(argv + std::min(argc, 1), argv + argc));
  g_strfreev(argv);
  return status;
}

}  // namespace zandrel::host
