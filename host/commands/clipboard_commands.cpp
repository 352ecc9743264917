/*
 * Registers the command that writes a text from the page to the clipboard, relying on the schema
 * check to prove it is a string.
 */
#include "commands/host_commands.h"
#include "platform/clipboard.h"

namespace zandrel::host {

void registerClipboardCommands(CommandTable& table, Clipboard& clipboard) {
  table.addOnUiThread("clipboard_write", {required("text", ArgType::String)}, [&clipboard](const nlohmann::json& args) {
    clipboard.writeText(args.at("text").get_ref<const std::string&>());
    return nlohmann::json(nullptr);
  });
}

}  // namespace zandrel::host
