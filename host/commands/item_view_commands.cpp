#include "commands/host_commands.h"

namespace zandrel::host {

void registerItemViewCommands(CommandTable&, HostServices&) {}

}  // namespace zandrel::host
