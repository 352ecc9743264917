// zandrel: the desktop window. Parses the command line, hardens the process, builds the host
// services and the command table, and runs the window until it is closed.
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <span>
#include <variant>

#include "accounts/app_core.h"
#include "app_window.h"
#include "assets/asset_catalog.h"
#include "bridge/command_table.h"
#include "bridge/host_events.h"
#include "commands/host_commands.h"
#include "icon_origins.h"
#include "options.h"
#include "platform/curl_http_client.h"
#include "platform/data_dir.h"
#include "platform/fallback_secret_store.h"
#include "platform/libsecret_secret_store.h"
#include "platform/process_hardening.h"
#ifdef ZANDREL_AUTOMATION
#include "services/automation_file_dialogs.h"
#endif
#include "services/desktop_url_opener.h"
#include "services/gtk_clipboard.h"
#include "services/gtk_file_dialogs.h"
#include "services/session_lock_monitor.h"
#include "worker_pool.h"

namespace {

// Threads mostly wait (network, dialogs), so there are more of them than cores.
constexpr unsigned kWorkerThreads = 8;

int runWindow(const zandrel::host::HostOptions& options) {
  using namespace zandrel::host;
  WorkerPool workers(kWorkerThreads);
  CommandTable commands(workers);
  HostEvents events;
  AssetCatalog assets;
  PagePolicy pagePolicy;
  DesktopUrlOpener urlOpener;
  GtkClipboardService clipboard;

  AppWindow window({commands, events, urlOpener, assets, pagePolicy}, options.automation);
  // The web view starts its processes and loads the page while the core opens its storage and
  // secret store below; the page's first command waits in the main loop until both are ready.
  window.show();
  GtkFileDialogs gtkFileDialogs([&window] { return window.gtkWindow(); });
#ifdef ZANDREL_AUTOMATION
  // WebDriver cannot answer a native dialog; under automation the test names the file instead.
  AutomationFileDialogs automationFileDialogs;
  zandrel::FileDialogs& fileDialogs =
      options.automation ? static_cast<zandrel::FileDialogs&>(automationFileDialogs) : gtkFileDialogs;
#else
  zandrel::FileDialogs& fileDialogs = gtkFileDialogs;
#endif
  zandrel::CurlHttpClient http;
  zandrel::FallbackSecretStore secrets(std::make_unique<zandrel::LibsecretSecretStore>());
  zandrel::SystemClock clock;
  zandrel::AppCore core({options.dataDir.value_or(zandrel::defaultDataDir()), options.serverUrl, options.pwnedUrl},
                        {http, secrets, clipboard, clock});
  // The page asks for its first asset from inside the main loop, so after this.
  pagePolicy.setIconOrigins([&core] { return iconOrigins(core); });
  // Without a usable secret store the sign-in lasts for this run only; the user hears it once.
  secrets.setWarningHandler([&core](const std::string& message) { core.store().toast(message, "error"); });
  HostServices services{urlOpener, fileDialogs, core, events};
  registerAllCommands(commands, services);
#ifdef ZANDREL_AUTOMATION
  if (options.automation) registerAutomationCommands(commands, automationFileDialogs);
#endif
  SessionLockMonitor sessionLock([&workers, &core] {
    workers.submit([&core] {
      try {
        core.inactivityLock().sessionLocked();
      } catch (const std::exception& error) {
        core.store().diagnostic(std::string("Could not lock with the session: ") + error.what());
      }
    });
  });

  gtk_main();
  gtkFileDialogs.cancelAll();
  workers.drainWhileIteratingUi();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zandrel::disableCoreDumpsAndTracing();

  const auto parsed = zandrel::host::parseOptions(std::span<const char* const>(argv + 1, argc - 1));
  if (const auto* error = std::get_if<zandrel::host::OptionsError>(&parsed)) {
    std::fprintf(stderr, "zandrel: %s\n%s", error->message.c_str(), zandrel::host::kUsage);
    return 2;
  }

  g_set_prgname("zandrel");
  g_set_application_name("Zandrel");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "zandrel: fatal: cannot open the display\n");
    return 1;
  }
  try {
    return runWindow(std::get<zandrel::host::HostOptions>(parsed));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zandrel: fatal: %s\n", error.what());
    return 1;
  }
}
