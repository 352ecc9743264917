// Commands that exist only in a window started with --automation, for end-to-end tests.
#include "commands/host_commands.h"
#include "services/automation_file_dialogs.h"

namespace zandrel::host {

using nlohmann::json;

void registerAutomationCommands(CommandTable& table, AutomationFileDialogs& dialogs) {
  table.addOnUiThread("automation_file_dialog_answer", {optional("path", ArgType::String)},
                      [&dialogs](const json& args) {
                        const auto it = args.find("path");
                        // A string becomes a path, while a missing or null argument queues
                        // nullopt, the same empty result the attachment commands treat as no file
                        // chosen. The first branch spells out its optional type so that both
                        // branches share one.
                        dialogs.queueAnswer(it != args.end() && it->is_string()
                                                ? std::optional<std::filesystem::path>(it->get<std::string>())
                                                : std::nullopt);
                        return json::object();
                      });
}

}  // namespace zandrel::host
