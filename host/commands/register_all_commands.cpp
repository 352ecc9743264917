#include "commands/host_commands.h"

namespace zandrel::host {

void registerAllCommands(CommandTable& table, HostServices& services) {
  registerBiometricCommands(table);
  registerOpenerCommands(table, services.urlOpener);
  registerClipboardCommands(table, services.clipboard);
  registerShellCommands(table);
  registerStoreCommands(table, services.core, services.events);
  registerVaultListCommands(table, services);
  registerItemViewCommands(table, services);
  registerItemEditCommands(table, services);
  registerGeneratorCommands(table, services);
}

}  // namespace zandrel::host
