// Sends: the list with each send's link, saving, deleting, removing a password, and choosing the file of a new file
// send. The chosen file stays with the host: the page holds only a token for it, so no page script can have the host
// read a file the user did not choose.
#include <filesystem>

#include "accounts/app_core.h"
#include "commands/chosen_files.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "platform/file_dialogs.h"
#include "sends/send_actions.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

json sendJson(SendActions& actions, const SendView& send) {
  json entry = toJson(send);
  entry["link"] = actions.link(send);
  return entry;
}

// A choice of days counts from the moment of saving, which is now.
void applyDayChoices(SendForm& form, const json& args, std::int64_t nowMs) {
  if (const auto days = args.find("deletionDays"); days != args.end() && days->is_number_integer())
    form.deletionDate = sendDateAfterDays(nowMs, days->get<int>());
  if (const auto days = args.find("expirationDays"); days != args.end() && days->is_number_integer())
    form.expirationDate = sendDateAfterDays(nowMs, days->get<int>());
}

}  // namespace

void registerSendCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs) {
  AppStore& store = core.store();
  SendActions& actions = core.sendActions();
  auto chosen = std::make_shared<ChosenFiles>();
  // In the vault's order, which is the order of their names.
  table.addOnUiThread("send_list", {}, [&store, &actions](const json&) {
    json sends = json::array();
    for (const SendView& send : unlockedVault(store)->vault().sends) sends.push_back(sendJson(actions, send));
    return sends;
  });
  table.addOnWorker("send_choose_file", {}, [&dialogs, chosen](const json&) {
    const auto path = dialogs.chooseFileToOpen({});
    if (!path) return json(nullptr);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    const bool tooLarge = !error && size > kMaxSendFileBytes;
    return json{{"token", chosen->add(*path)}, {"name", path->filename().string()}, {"tooLarge", tooLarge}};
  });
  table.addOnWorker("send_save",
                    {required("form", ArgType::Object), optional("fileToken", ArgType::String),
                     optional("deletionDays", ArgType::Integer), optional("expirationDays", ArgType::Integer)},
                    [&store, &actions, chosen](const json& args) {
                      SendForm form = sendFormFromJson(args.at("form"));
                      applyDayChoices(form, args, store.clock().nowMs());
                      const auto token = optionalTextArg(args, "fileToken");
                      std::optional<std::filesystem::path> file;
                      if (token) file = chosen->find(*token);
                      return sendJson(actions, actions.saveSend(form, file));
                    });
  table.addOnWorker("send_delete", {required("id", ArgType::String)}, [&actions](const json& args) {
    actions.deleteSend(textArg(args, "id"));
    return json(nullptr);
  });
  table.addOnWorker("send_remove_password", {required("id", ArgType::String)}, [&actions](const json& args) {
    return sendJson(actions, actions.removeSendPassword(textArg(args, "id")));
  });
}

}  // namespace zandrel::host
