// An item's attachments. The files are chosen, read, encrypted, decrypted and written by the host
// and the core, so decrypted attachment bytes never pass through the page.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "platform/file_dialogs.h"
#include "vault/vault_actions.h"

namespace zandrel::host {

using nlohmann::json;

// The handlers keep references into `core` and to `dialogs`, so both must outlive the table's use
// of them. All three run on workers, since choosers, files and vault actions may wait.
void registerAttachmentCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs) {
  AppStore& store = core.store();
  const RepromptPasses& passes = core.reprompts();
  VaultActions& actions = core.vaultActions();
  table.addOnWorker("add_attachment", {required("id", ArgType::String)},
                    [&store, &actions, &dialogs](const json& args) {
                      const CipherView item = findItem(store, textArg(args, "id"));
                      const auto path = dialogs.chooseFileToOpen({});
                      // No chosen path is an ordinary answer, `{"added": false}`, not a rejection,
                      // and nothing has been read by then.
                      if (!path) return json{{"added", false}};
                      actions.addAttachment(item, readAttachmentFile(*path));
                      return json{{"added", true}};
                    });
  table.addOnWorker("download_attachment", {required("id", ArgType::String), required("attachmentId", ArgType::String)},
                    [&store, &passes, &actions, &dialogs](const json& args) {
                      // Only this command looks its item up with the reprompt passes; adding and
                      // deleting use the plain lookup.
                      const CipherView item = findRevealableItem(store, passes, textArg(args, "id"));
                      // The download comes before the save dialog because the dialog suggests the
                      // attachment's own name, which is taken from the result. If no path is
                      // chosen, the page gets `{"saved": false}` and the bytes are dropped
                      // unwritten.
                      const auto file = actions.downloadAttachment(item, textArg(args, "attachmentId"));
                      const auto path = dialogs.chooseSavePath(file.name);
                      if (!path) return json{{"saved", false}};
                      writeAttachmentFile(*path, file.data);
                      return json{{"saved", true}};
                    });
  table.addOnWorker("delete_attachment", {required("id", ArgType::String), required("attachmentId", ArgType::String)},
                    [&store, &actions](const json& args) {
                      actions.deleteAttachment(findItem(store, textArg(args, "id")), textArg(args, "attachmentId"));
                      return json::object();
                    });
}

}  // namespace zandrel::host
