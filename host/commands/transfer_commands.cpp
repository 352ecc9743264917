// Export and import from the window. The core does the work on a worker thread; around it this
// file puts what only the window has: the native save dialog and file picker, progress events for
// the page, a way to stop, and the parsed import that waits while the user reads its item count.
// The decrypted export text goes from the core to the file the user chose and nowhere else; the
// page never sees it, nor the content of a chosen import file.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/transfer_session.h"
#include "commands/vault_access.h"
#include "platform/file_dialogs.h"
#include "transfer/json_import.h"
#include "transfer/transfer_files.h"
#include "transfer/vault_transfer.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// When optionalTextArg yields nothing the result is an empty SecureString, the same as for empty
// text, so callers cannot tell the two apart.
SecureString secureArg(const json& args, const char* name) {
  const std::optional<std::string> value = optionalTextArg(args, name);
  return value ? SecureString(value->begin(), value->end()) : SecureString();
}

// Copies the page's arguments into a request without judging the passwords. An unknown format name
// is refused with an exception that vault_export does not turn into an answer.
ExportRequest exportRequest(const json& args) {
  const std::optional<ExportFormat> format = exportFormatNamed(textArg(args, "format"));
  if (!format) throw std::runtime_error("Unknown export format");
  ExportRequest request;
  request.format = *format;
  // Without this flag encryptedType keeps the default that ExportRequest gives it.
  if (args.value("passwordProtected", false)) request.encryptedType = EncryptedExportType::PasswordProtected;
  request.masterPassword = secureArg(args, "masterPassword");
  request.filePassword = secureArg(args, "filePassword");
  request.filePasswordConfirmation = secureArg(args, "filePasswordConfirmation");
  return request;
}

// ".json,application/json" offers "*.json": the desktop's picker filters by name patterns.
std::vector<std::string> filePatterns(std::string_view accept) {
  std::vector<std::string> patterns;
  // For ".json,application/json" the first pass cuts at index 5 and adds "*.json"; the second
  // finds no comma, skips "application/json" because it has no leading dot, and empties `accept`,
  // which ends the loop. Entries are not trimmed, so one with a space before its dot would be
  // skipped.
  while (!accept.empty()) {
    const std::size_t comma = accept.find(',');
    const std::string_view entry = accept.substr(0, comma);
    if (entry.starts_with('.')) patterns.push_back("*" + std::string(entry));
    // The last entry needs its own case: npos + 1 wraps to 0, so substr would return the same text
    // again and the loop would never end.
    accept = comma == std::string_view::npos ? std::string_view() : accept.substr(comma + 1);
  }
  return patterns;
}

// The result refers to the entry in kImportFormats itself, not to a copy. Names must match
// exactly.
const ImportFormatInfo& importFormatArg(const json& args) {
  for (const ImportFormatInfo& info : kImportFormats) {
    if (info.value == textArg(args, "format")) return info;
  }
  throw std::runtime_error("Unknown import format");
}

// The format list and the destination folders, in one answer for the import screen.
json importChoices(AppStore& store) {
  json formats = json::array();
  for (const ImportFormatInfo& info : kImportFormats)
    formats.push_back({{"value", std::string(info.value)}, {"label", std::string(info.label)}});
  json folders = json::array();
  for (const FolderView& folder : unlockedVault(store)->vault().folders)
    folders.push_back({{"id", folder.id}, {"name", folder.name}});
  return {{"formats", std::move(formats)}, {"folders", std::move(folders)}};
}

using SessionPtr = std::shared_ptr<TransferSession>;

std::int64_t transferIdArg(const json& args) { return args.at("transferId").get<std::int64_t>(); }

// The handlers hold the session by shared pointer but `transfer` and `dialogs` by reference, so
// those two must outlive the command table.
void registerExportCommands(CommandTable& table, VaultTransfer& transfer, FileDialogs& dialogs,
                            const SessionPtr& session) {
  table.addOnUiThread(
      "export_file_password_problem",
      {required("password", ArgType::String), required("confirmation", ArgType::String)}, [](const json& args) {
        const auto problem = filePasswordProblem(textArg(args, "password"), textArg(args, "confirmation"));
        return problem ? json(*problem) : json(nullptr);
      });
  table.addOnWorker("vault_export",
                    {required("transferId", ArgType::Integer), required("format", ArgType::String),
                     optional("passwordProtected", ArgType::Boolean), required("masterPassword", ArgType::String),
                     optional("filePassword", ArgType::String), optional("filePasswordConfirmation", ArgType::String)},
                    [&transfer, &dialogs, session](const json& args) {
                      const ExportRequest request = exportRequest(args);
                      try {
                        // The whole export text is built before the save dialog opens, so a
                        // transfer that fails or is cancelled in this step never asks the user for
                        // a place to save.
                        const ExportedFile file = session->run(transferIdArg(args), [&](TransferControl& control) {
                          return transfer.exportVault(request, control);
                        });
                        const auto path = dialogs.chooseSavePath(file.fileName);
                        // A dismissed dialog gives the same answer as a cancelled transfer; the
                        // page learns only that nothing was saved.
                        if (!path) return json{{"saved", false}};
                        // The save dialog has already asked before replacing a file.
                        writeExportFile(*path, file.text, true);
                        return json{{"saved", true}};
                      } catch (const TransferCancelled&) {
                        return json{{"saved", false}};
                      }
                    });
}

void registerImportCommands(CommandTable& table, AppStore& store, VaultTransfer& transfer, FileDialogs& dialogs,
                            const SessionPtr& session) {
  table.addOnUiThread("import_choices", {}, [&store](const json&) { return importChoices(store); });
  table.addOnWorker("import_choose_file", {required("format", ArgType::String)}, [&dialogs, session](const json& args) {
    const auto path = dialogs.chooseFileToOpen(filePatterns(importFormatArg(args).accept));
    // Dismissing the picker leaves the session untouched, so a file chosen earlier keeps its id
    // and can still be imported.
    if (!path) return json(nullptr);
    const std::string name = path->filename().string();
    return json{{"fileId", session->keepChosenFile(*path)}, {"name", name}};
  });
  // First half of an import: reads and parses the source, keeps the plan in the session under the
  // transfer's id, and answers with the counts. Nothing is uploaded until import_run names the
  // same id.
  table.addOnWorker("import_prepare",
                    {required("transferId", ArgType::Integer), required("format", ArgType::String),
                     optional("fileId", ArgType::Integer), optional("text", ArgType::String),
                     optional("filePassword", ArgType::String), optional("folderId", ArgType::String)},
                    [&transfer, session](const json& args) {
                      const std::int64_t id = transferIdArg(args);
                      // The page may send fileId as null, which counts as absent. The contains
                      // test must come first, since a const json may not be indexed by a missing
                      // key. When both a file and text are given, the file wins.
                      const bool fromFile = args.contains("fileId") && !args["fileId"].is_null();
                      try {
                        // The file is read inside the run, so a transfer that was already
                        // cancelled or replaced throws before the disk is touched.
                        ImportPlan plan = session->run(id, [&](TransferControl& control) {
                          const SecureString text =
                              fromFile ? readImportFile(session->chosenFile(args["fileId"])) : secureArg(args, "text");
                          const ImportSource source{importFormatArg(args).format, text, secureArg(args, "filePassword"),
                                                    optionalTextArg(args, "folderId"), std::nullopt};
                          return transfer.prepareImport(source, control);
                        });
                        // Counted before the move below, which leaves `plan` without dependable
                        // contents.
                        const json counts{{"items", plan.itemCount()}, {"folders", plan.folderCount()}};
                        // The run has ended by now, so a cancel may have slipped in; keepPlan then
                        // throws TransferCancelled, answered below as cancelled.
                        session->keepPlan(id, std::move(plan));
                        return counts;
                      } catch (const ImportPasswordNeeded& needed) {
                        // An answer rather than an error: the transfer stays current and the
                        // chosen file stays kept, so the page can repeat import_prepare with the
                        // same ids and a filePassword.
                        return json{{"passwordNeeded", true}, {"message", needed.what()}};
                      } catch (const TransferCancelled&) {
                        return json{{"cancelled", true}};
                      }
                    });
  // Second half of an import: uploads the plan that import_prepare left waiting.
  table.addOnWorker("import_run", {required("transferId", ArgType::Integer)}, [&transfer, session](const json& args) {
    const std::int64_t id = transferIdArg(args);
    try {
      const ImportOutcome outcome = session->run(id, [&](TransferControl& control) {
        // Taking the plan empties the session's slot, so if the upload fails the import has to be
        // prepared again. A null plan means none was kept, it was already taken, or it was
        // forgotten when the key ring changed.
        const std::shared_ptr<const ImportPlan> plan = session->takePlan(id);
        if (!plan) throw std::runtime_error("Import failed");
        return transfer.runImport(*plan, control);
      });
      return json{{"items", outcome.items}, {"synced", outcome.synced}};
    } catch (const TransferCancelled&) {
      return json{{"cancelled", true}};
    }
  });
}

}  // namespace

void registerTransferCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs, HostEvents& events) {
  // One session serves all the transfer commands, which is how a cancel or a new begin reaches
  // work started by another command.
  const auto session = std::make_shared<TransferSession>(events);
  registerExportCommands(table, core.transfer(), dialogs, session);
  registerImportCommands(table, core.store(), core.transfer(), dialogs, session);
  // Begin and cancel are not queued on a worker, so they need not wait for the transfer they are
  // meant to stop.
  table.addOnUiThread("transfer_begin", {}, [session](const json&) { return json(session->begin()); });
  table.addOnUiThread("transfer_cancel", {required("transferId", ArgType::Integer)}, [session](const json& args) {
    session->cancel(transferIdArg(args));
    return json(nullptr);
  });
  // Forgetting the plan does not cancel the transfer: a later import_run with its id finds no plan
  // and fails with an error instead of answering cancelled.
  core.store().subscribe([session](const AppStore::FieldList& fields) {
    if (std::find(fields.begin(), fields.end(), field::Ring) != fields.end()) session->forgetPlan();
  });
}

}  // namespace zandrel::host
