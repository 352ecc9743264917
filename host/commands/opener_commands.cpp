#include "commands/host_commands.h"
#include "platform/url_opener.h"

namespace zandrel::host {

void registerOpenerCommands(CommandTable& table, UrlOpener& opener) {
  // On a worker: the desktop launcher may take a moment, and its failure text is the answer.
  table.addOnWorker("open_url", {required("url", ArgType::String)}, [&opener](const nlohmann::json& args) {
    opener.openUrl(args.at("url").get_ref<const std::string&>());
    return nlohmann::json(nullptr);
  });
}

}  // namespace zandrel::host
