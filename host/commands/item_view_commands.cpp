// The item view's commands. The page gets an item without the secrets its rows keep masked and
// asks for one secret when the user presses Show; copies of secrets, one-time codes, the breach
// lookup and attachment files are all handled here, so the authenticator key and decrypted
// attachment bytes never pass through the page.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "generators/totp.h"
#include "platform/file_dialogs.h"
#include "vault/cipher_summary.h"
#include "vault/item_display.h"
#include "vault/vault_actions.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// The current code of an item's authenticator key; null when it has none, a marker when the key
// gives no code.
json totpAnswer(const CipherView* item) {
  // A missing item counts as having no key, which lets totp_codes pass the result of findCipher
  // straight in. The order matters: the pointer is tested before login is read, and login before
  // totp.
  if (!item || !item->login || item->login->totp.empty()) return nullptr;
  const auto code = generateTotp(item->login->totp);
  // The marker lets the page tell a key that yields no code from an item without a key, which is
  // null. The double braces make a JSON object with one member.
  if (!code) return {{"invalid", true}};
  // A code with period 30 and remaining 12 is answered as an object with those two numbers beside
  // the code.
  return {{"code", code->code}, {"period", code->period}, {"remaining", code->remaining}};
}

void registerItemQueries(CommandTable& table, AppCore& core) {
  table.addOnUiThread("vault_item", {required("id", ArgType::String)}, [&core](const json& args) {
    const auto vault = unlockedVault(core.store());
    // The vault is held in a local because the item found here points into it.
    const CipherView* item = vault->vault().findCipher(textArg(args, "id"));
    if (!item) return json(nullptr);
    json display = itemDisplayJson(vault->vault(), *item);
    const auto website = launchableUri(*item);
    // Without a website iconUrl is not called at all, and the answer carries a null icon.
    const auto icon = website ? iconUrl(core.api().serverUrl(), *website) : std::nullopt;
    display["iconUrl"] = icon ? json(*icon) : json(nullptr);
    return display;
  });
  table.addOnUiThread("vault_item_secret", {required("id", ArgType::String), required("name", ArgType::String)},
                      [&core](const json& args) {
                        // One call gives out one secret, chosen by name, so showing a second one
                        // takes another request.
                        return json(itemSecret(findItem(core.store(), textArg(args, "id")), textArg(args, "name")));
                      });
  table.addOnWorker(
      "copy_item_secret",
      {required("id", ArgType::String), required("name", ArgType::String), required("label", ArgType::String)},
      [&core](const json& args) {
        // The page names the secret but does not receive it: the text goes to the clipboard and
        // the reply is an empty object.
        const CipherView item = findItem(core.store(), textArg(args, "id"));
        core.clipboard().copy(itemSecret(item, textArg(args, "name")), textArg(args, "label"));
        return json::object();
      });
  table.addOnUiThread("totp_codes", {required("ids", ArgType::Array)}, [&core](const json& args) {
    const auto vault = unlockedVault(core.store());
    // Starting from an object matters for an empty list of ids, which is then answered with {} and
    // not null.
    json codes = json::object();
    // All ids are looked up in the same vault. Each gets a key in the answer, null when it has no
    // code to show, and an id listed twice ends up as one entry.
    for (const auto& id : textListArg(args, "ids")) codes[id] = totpAnswer(vault->vault().findCipher(id));
    return codes;
  });
  table.addOnWorker("exposed_count", {required("id", ArgType::String)}, [&core](const json& args) {
    // The password is looked up by the item's id, so the page can ask for the count without
    // holding the password.
    return json(
        core.exposedPasswords().exposedCount(itemSecret(findItem(core.store(), textArg(args, "id")), "password")));
  });
}

void registerAttachmentCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs) {
  table.addOnWorker("add_attachment", {required("id", ArgType::String)}, [&core, &dialogs](const json& args) {
    const CipherView item = findItem(core.store(), textArg(args, "id"));
    // This waits for the user's choice, on a worker. Cancelling gives no path, and the handler
    // answers added false before any file is read or attached.
    const auto path = dialogs.chooseFileToOpen({});
    if (!path) return json{{"added", false}};
    core.vaultActions().addAttachment(item, readAttachmentFile(*path));
    return json{{"added", true}};
  });
  table.addOnWorker("download_attachment", {required("id", ArgType::String), required("attachmentId", ArgType::String)},
                    [&core, &dialogs](const json& args) {
                      const CipherView item = findItem(core.store(), textArg(args, "id"));
                      // The download comes before the dialog because the suggested file name is
                      // taken from its result. If the user then cancels, the downloaded bytes are
                      // dropped and nothing is written.
                      const auto file = core.vaultActions().downloadAttachment(item, textArg(args, "attachmentId"));
                      const auto path = dialogs.chooseSavePath(file.name);
                      if (!path) return json{{"saved", false}};
                      writeAttachmentFile(*path, file.data);
                      return json{{"saved", true}};
                    });
  table.addOnWorker("delete_attachment", {required("id", ArgType::String), required("attachmentId", ArgType::String)},
                    [&core](const json& args) {
                      core.vaultActions().deleteAttachment(findItem(core.store(), textArg(args, "id")),
                                                           textArg(args, "attachmentId"));
                      return json::object();
                    });
}

void registerOrganizationCommands(CommandTable& table, AppCore& core) {
  table.addOnWorker("move_to_organization",
                    {required("id", ArgType::String), required("organizationId", ArgType::String),
                     required("collectionIds", ArgType::Array)},
                    [&core](const json& args) {
                      // The item is resolved from its id here, so the page sends ids only and not
                      // the item's contents.
                      core.vaultActions().moveToOrganization(findItem(core.store(), textArg(args, "id")),
                                                             textArg(args, "organizationId"),
                                                             textListArg(args, "collectionIds"));
                      return json::object();
                    });
  table.addOnWorker("update_collections", {required("id", ArgType::String), required("collectionIds", ArgType::Array)},
                    [&core](const json& args) {
                      core.vaultActions().updateCollections(findItem(core.store(), textArg(args, "id")),
                                                            textListArg(args, "collectionIds"));
                      return json::object();
                    });
}

}  // namespace

// The handlers capture the objects that services refers to, not the struct itself. Those objects
// must outlive the table, while the struct is needed only during this call.
void registerItemViewCommands(CommandTable& table, HostServices& services) {
  registerItemQueries(table, services.core);
  registerAttachmentCommands(table, services.core, services.fileDialogs);
  registerOrganizationCommands(table, services.core);
}

}  // namespace zandrel::host
