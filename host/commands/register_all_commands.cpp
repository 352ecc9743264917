/*
 * Fills one command table by handing it to the feature register functions in turn, passing each
 * only the parts of the host's services it takes. The automation commands stay out:
 * registerAutomationCommands must be called separately.
 */
#include "accounts/app_core.h"
#include "commands/host_commands.h"

namespace zandrel::host {

// Handlers keep references to the core, dialogs, opener and events, so those must outlive the
// table; the HostServices struct itself need not.
void registerAllCommands(CommandTable& table, HostServices& services) {
  registerBiometricCommands(table);
  registerOpenerCommands(table, services.urlOpener);
  registerShellCommands(table);
  registerStoreCommands(table, services.core, services.fileDialogs, services.events);
  AppStore& store = services.core.store();
  registerVaultListCommands(table, store);
  registerItemCommands(table, services.core, services.urlOpener);
  registerItemEditCommands(table, services.core);
  registerAttachmentCommands(table, services.core, services.fileDialogs);
  registerFolderCommands(table, services.core);
  registerOrganizationCommands(table, services.core, services.urlOpener);
  registerSendCommands(table, services.core, services.fileDialogs);
  registerTotpCommands(table, services.core);
  registerHealthCommands(table, services.core, services.events);
  registerGeneratorCommands(table, services.core);
  registerSettingsCommands(table, services.core, services.urlOpener);
  registerTransferCommands(table, services.core, services.fileDialogs, services.events);
}

}  // namespace zandrel::host
