// Vault health: the reports the core keeps in step with the vault, and the breach checks of one
// item and of the whole vault. Checks run on a worker: they wait for the breach range service, and
// no password they check ever passes through the page.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "health/health_report_rows.h"
#include "vault/item_display.h"

namespace zandrel::host {

using nlohmann::json;

void registerHealthCommands(CommandTable& table, AppCore& core, HostEvents& events) {
  table.addOnWorker("exposed_count", {required("id", ArgType::String)}, [&core](const json& args) {
    const CipherView item = findRevealableItem(core.store(), core.reprompts(), textArg(args, "id"));
    return json(core.exposedPasswords().exposedCount(itemSecret(item, "password")));
  });
  // The chips' counts and one report's rows: an in-memory read of reports already worked out.
  table.addOnUiThread("health_report", {required("report", ArgType::String)}, [&core](const json& args) {
    unlockedVault(core.store());
    VaultHealth& health = core.health();
    return json(healthReportAnswer(*health.reports(), health.exposedResults(), textArg(args, "report")));
  });
  // Answers whether the check finished (false when stopped); its progress arrives as events.
  table.addOnWorker("health_check_exposed", {}, [&core, &events](const json&) {
    unlockedVault(core.store());
    return json(core.health().checkExposed([&events](const ExposedProgress& progress) {
      events.emit("healthProgress", {{"checked", progress.checked}, {"total", progress.total}});
    }));
  });
  table.addOnUiThread("health_stop_check", {}, [&core](const json&) {
    core.health().stopExposedCheck();
    return json(nullptr);
  });
  // The screen's results live only while it is shown.
  table.addOnUiThread("health_forget_exposed", {}, [&core](const json&) {
    core.health().forgetExposedResults();
    return json(nullptr);
  });
}

}  // namespace zandrel::host
