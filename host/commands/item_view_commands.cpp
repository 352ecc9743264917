// The item view's commands. The page gets an item without the secrets its rows keep masked and
// asks for one secret when the user presses Show; copies of secrets, one-time codes, the breach
// lookup and attachment files are all handled here, so the authenticator key and decrypted
// attachment bytes never pass through the page.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "generators/totp.h"
#include "platform/file_dialogs.h"
#include "vault/cipher_summary.h"
#include "vault/item_display.h"
#include "vault/vault_actions.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

const std::string& text(const json& args, const char* name) { return args.at(name).get_ref<const std::string&>(); }

std::vector<std::string> textList(const json& args, const char* name) {
  std::vector<std::string> list;
  for (const auto& entry : args.at(name)) {
    if (!entry.is_string()) throw std::invalid_argument(std::string(name) + " must list texts");
    list.push_back(entry.get<std::string>());
  }
  return list;
}

std::shared_ptr<const VaultIndex> currentVault(AppCore& core) { return core.store().snapshot().vault; }

// A copy, so the item outlives a vault replaced while the command runs.
CipherView requireItem(AppCore& core, const std::string& id) {
  const auto vault = currentVault(core);
  const CipherView* item = vault->vault().findCipher(id);
  if (!item) throw std::runtime_error("Item not found");
  return *item;
}

// The current code of an item's authenticator key; null when it has none, a marker when the key
// gives no code.
json totpAnswer(const CipherView* item) {
  if (!item || !item->login || item->login->totp.empty()) return nullptr;
  const auto code = generateTotp(item->login->totp);
  if (!code) return {{"invalid", true}};
  return {{"code", code->code}, {"period", code->period}, {"remaining", code->remaining}};
}

void registerItemQueries(CommandTable& table, AppCore& core) {
  table.addOnUiThread("vault_item", {required("id", ArgType::String)}, [&core](const json& args) {
    const auto vault = currentVault(core);
    const CipherView* item = vault->vault().findCipher(text(args, "id"));
    if (!item) return json(nullptr);
    json display = itemDisplayJson(vault->vault(), *item);
    const auto website = launchableUri(*item);
    const auto icon = website ? iconUrl(core.api().serverUrl(), *website) : std::nullopt;
    display["iconUrl"] = icon ? json(*icon) : json(nullptr);
    return display;
  });
  table.addOnUiThread("vault_item_secret", {required("id", ArgType::String), required("name", ArgType::String)},
                      [&core](const json& args) {
                        return json(itemSecret(requireItem(core, text(args, "id")), text(args, "name")));
                      });
  table.addOnWorker("copy_item_secret",
                    {required("id", ArgType::String), required("name", ArgType::String),
                     required("label", ArgType::String)},
                    [&core](const json& args) {
                      const CipherView item = requireItem(core, text(args, "id"));
                      core.store().copy(itemSecret(item, text(args, "name")), text(args, "label"));
                      return json::object();
                    });
  table.addOnUiThread("totp_codes", {required("ids", ArgType::Array)}, [&core](const json& args) {
    const auto vault = currentVault(core);
    json codes = json::object();
    for (const auto& id : textList(args, "ids")) codes[id] = totpAnswer(vault->vault().findCipher(id));
    return codes;
  });
  table.addOnWorker("exposed_count", {required("id", ArgType::String)}, [&core](const json& args) {
    return json(core.exposedPasswords().exposedCount(itemSecret(requireItem(core, text(args, "id")), "password")));
  });
}

void registerAttachmentCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs) {
  table.addOnWorker("add_attachment", {required("id", ArgType::String)}, [&core, &dialogs](const json& args) {
    const CipherView item = requireItem(core, text(args, "id"));
    const auto path = dialogs.chooseFileToOpen({});
    if (!path) return json{{"added", false}};
    VaultActions(core.store()).addAttachment(item, readAttachmentFile(*path));
    return json{{"added", true}};
  });
  table.addOnWorker("download_attachment",
                    {required("id", ArgType::String), required("attachmentId", ArgType::String)},
                    [&core, &dialogs](const json& args) {
                      const CipherView item = requireItem(core, text(args, "id"));
                      const auto file = VaultActions(core.store()).downloadAttachment(item, text(args, "attachmentId"));
                      const auto path = dialogs.chooseSavePath(file.name);
                      if (!path) return json{{"saved", false}};
                      writeAttachmentFile(*path, file.data);
                      return json{{"saved", true}};
                    });
  table.addOnWorker("delete_attachment",
                    {required("id", ArgType::String), required("attachmentId", ArgType::String)},
                    [&core](const json& args) {
                      VaultActions(core.store())
                          .deleteAttachment(requireItem(core, text(args, "id")), text(args, "attachmentId"));
                      return json::object();
                    });
}

void registerOrganizationCommands(CommandTable& table, AppCore& core) {
  table.addOnWorker("move_to_organization",
                    {required("id", ArgType::String), required("organizationId", ArgType::String),
                     required("collectionIds", ArgType::Array)},
                    [&core](const json& args) {
                      VaultActions(core.store())
                          .moveToOrganization(requireItem(core, text(args, "id")), text(args, "organizationId"),
                                              textList(args, "collectionIds"));
                      return json::object();
                    });
  table.addOnWorker("update_collections", {required("id", ArgType::String), required("collectionIds", ArgType::Array)},
                    [&core](const json& args) {
                      VaultActions(core.store())
                          .updateCollections(requireItem(core, text(args, "id")), textList(args, "collectionIds"));
                      return json::object();
                    });
}

}  // namespace

void registerItemViewCommands(CommandTable& table, HostServices& services) {
  registerItemQueries(table, services.core);
  registerAttachmentCommands(table, services.core, services.fileDialogs);
  registerOrganizationCommands(table, services.core);
}

}  // namespace zandrel::host
