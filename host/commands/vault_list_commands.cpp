#include "commands/host_commands.h"

namespace zandrel::host {

void registerVaultListCommands(CommandTable&, AppCore&) {}

}  // namespace zandrel::host
