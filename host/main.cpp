// zandrel: the desktop window. Parses the command line, hardens the process, hands the start to
// a window already running on the same data directory, or else builds the host services and the
// command table and runs the window until it is closed.
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <span>
#include <variant>

#include "accounts/app_core.h"
#include "app_window.h"
#include "assets/asset_catalog.h"
#include "bridge/command_table.h"
#include "bridge/host_events.h"
#include "commands/host_commands.h"
#include "fresh_page_at_lock.h"
#include "icon_origins.h"
#include "options.h"
#include "platform/curl_http_client.h"
#include "platform/data_dir.h"
#include "platform/fallback_secret_store.h"
#include "platform/freed_memory.h"
#include "platform/libsecret_secret_store.h"
#include "platform/process_hardening.h"
#ifdef ZANDREL_AUTOMATION
#include "services/automation_file_dialogs.h"
#endif
#include "services/desktop_url_opener.h"
#include "services/gtk_clipboard.h"
#include "services/gtk_file_dialogs.h"
#include "services/session_lock_monitor.h"
#include "services/wl_clipboard.h"
#include "single_instance.h"
#include "webkit_wiped_heap.h"
#include "worker_pool.h"

namespace {

// Threads mostly wait (network, dialogs), so there are more of them than cores.
constexpr unsigned kWorkerThreads = 8;

int runWindow(const zandrel::host::HostOptions& options, const std::filesystem::path& dataDir,
              zandrel::host::SingleInstance& instance, char** argv) {
  using namespace zandrel::host;
  WorkerPool workers(kWorkerThreads);
  CommandTable commands(workers);
  HostEvents events;
  AssetCatalog assets;
  PagePolicy pagePolicy;
  DesktopUrlOpener urlOpener;
  // Under Wayland a window may not touch the clipboard unfocused, which the clear-after delay needs.
  std::unique_ptr<zandrel::Clipboard> clipboard = WlClipboardService::ifAvailable();
  if (!clipboard) clipboard = std::make_unique<GtkClipboardService>();

  AppWindow window({commands, events, urlOpener, assets, pagePolicy}, instance.application(), options.automation);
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
  zandrel::AppCore core({dataDir, options.serverUrl, options.pwnedUrl, options.caFile},
                        {http, secrets, *clipboard, clock});
  http.setCaFileLookup([&core](std::string_view url) { return core.api().caFileFor(url); });
  // The page asks for its first asset from inside the main loop, so after this.
  pagePolicy.setIconOrigins([&core] { return iconOrigins(core); });
  // Without a usable secret store the sign-in lasts for this run only; the user hears it once.
  secrets.setWarningHandler([&core](const std::string& message) { core.store().toast(message, "error"); });
  HostServices services{urlOpener, fileDialogs, core, events};
  registerAllCommands(commands, services);
#ifdef ZANDREL_AUTOMATION
  if (options.automation) registerAutomationCommands(commands, automationFileDialogs);
#endif
  FreshPageAtLock freshPage(
      core.store(),
      [&window, &workers] {
        markPageReplaced();
        window.showFreshPage();
        // What the window's own copies of the old page's bridge strings held goes back to the system
        // too; the store's return of the vault's memory ran before them.
        workers.submit(zandrel::returnFreedMemory);
      },
      [&window] { window.prepareFreshPage(); });
  SessionLockMonitor sessionLock([&workers, &core] {
    workers.submit([&core] {
      try {
        core.inactivityLock().sessionLocked();
      } catch (const std::exception& error) {
        core.store().diagnostic(std::string("Could not lock with the session: ") + error.what());
      }
    });
  });

  // A later start on this data directory shows this window, or with --lock locks it. The lock
  // waits for any vault write in progress, so it never runs on the UI thread.
  instance.onRequest([&window, &workers, &core](std::span<const char* const> args) {
    const auto request = parseOptions(args);
    const auto* asked = std::get_if<HostOptions>(&request);
    if (asked == nullptr || !asked->lock) {
      window.present();
      return 0;
    }
    workers.submit([&core] {
      try {
        core.store().lock();
      } catch (const std::exception& error) {
        g_warning("The vault could not be locked: %s", error.what());
      }
    });
    return 0;
  });
  const int status = instance.run(1, argv);
  gtkFileDialogs.cancelAll();
  workers.drainWhileIteratingUi();
  // What we copied must not outlive the app. The main loop has ended, so this thread takes the
  // main context again to serve the clipboard itself.
  g_main_context_acquire(g_main_context_default());
  core.clipboard().clearIfStillOurs();
  g_main_context_release(g_main_context_default());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  zandrel::disableCoreDumpsAndTracing();
  zandrel::giveFreedMemoryBackAsItGoes();
  if (!zandrel::host::settleWebKitOnTheWipedHeap()) {
    std::fprintf(stderr, "zandrel: the web view's copies of bridge messages will not be wiped when freed\n");
  }

  const auto parsed = zandrel::host::parseOptions(std::span<const char* const>(argv + 1, argc - 1));
  if (const auto* error = std::get_if<zandrel::host::OptionsError>(&parsed)) {
    std::fprintf(stderr, "zandrel: %s\n%s", error->message.c_str(), zandrel::host::kUsage);
    return 2;
  }

  using namespace zandrel::host;
  const auto& options = std::get<HostOptions>(parsed);
  if (options.help) {
    std::printf("%s\n%s", kUsage, kHelp);
    return 0;
  }
  if (options.version) {
    std::printf("zandrel %s\n", ZANDREL_VERSION);
    return 0;
  }

  g_set_prgname("zandrel");
  g_set_application_name("Zandrel");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "zandrel: fatal: cannot open the display\n");
    return 1;
  }
  try {
    const std::filesystem::path dataDir = options.dataDir.value_or(zandrel::defaultDataDir());
    // Tests drive several windows at once, and WebKitWebDriver needs the window it starts to be
    // its own, so automation runs share nothing.
    SingleInstance instance(applicationIdFor(dataDir, zandrel::defaultDataDir()), !options.automation);
    if (!instance.becomeWindow()) return instance.run(argc, argv);
    if (options.lock) {
      std::fprintf(stderr, "zandrel: no window is running on %s; nothing to lock\n", dataDir.c_str());
      return instance.run(1, argv);
    }
    return runWindow(options, dataDir, instance, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zandrel: fatal: %s\n", error.what());
    return 1;
  }
}
