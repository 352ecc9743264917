#include "transfer_commands.h"

#include <unistd.h>

#include <iostream>
#include <stdexcept>
#include <string>

#include "password_prompt.h"
#include "session.h"
#include "transfer/json_import.h"
#include "transfer/transfer_files.h"
#include "transfer/vault_transfer.h"

namespace zandrel::cli {
namespace {

// Progress on one self-rewriting line, only where someone watches: a terminal on stderr.
TransferControl terminalProgress() {
  if (isatty(STDERR_FILENO) != 1) return TransferControl();
  return TransferControl(
      [](const TransferProgress& progress) { std::cerr << "\r\033[K" << progressText(progress) << std::flush; });
}

void endProgressLine() {
  if (isatty(STDERR_FILENO) == 1) std::cerr << "\r\033[K" << std::flush;
}

ExportFormat formatOption(Arguments& args) {
  const std::optional<std::string> name = args.value("--format");
  if (!name) throw UsageError("--format json|csv|encrypted_json is required");
  const auto format = exportFormatNamed(*name);
  if (!format) throw UsageError("unknown export format \"" + *name + "\"");
  return *format;
}

ImportFormat importFormatOption(Arguments& args) {
  const std::optional<std::string> name = args.value("--format");
  if (!name) throw UsageError("--format FORMAT is required");
  const auto format = importFormatNamed(*name);
  if (!format) throw UsageError("unknown import format \"" + *name + "\"");
  return *format;
}

// Typed twice at a terminal; a script gives it once, on its own line.
void readFilePassword(ExportRequest& request) {
  request.filePassword = readSecret("File password: ");
  request.filePasswordConfirmation = interactiveInput() ? readSecret("Confirm file password: ") : request.filePassword;
}

// Exactly y, Y or yes agrees; anything else, an empty line included, means no.
bool confirmed(std::string_view question) {
  std::cerr << question << " [y/N] " << std::flush;
  const std::string answer = readLine("");
  return answer == "y" || answer == "Y" || answer == "yes";
}

ImportPlan prepareAskingFilePassword(VaultTransfer& transfer, ImportSource& source, TransferControl& control) {
  try {
    return transfer.prepareImport(source, control);
  } catch (const ImportPasswordNeeded&) {
    // The first attempt has no file password, and this exception is how the need for one shows.
    // The second attempt lies outside the try, so its failure goes to the caller and the password
    // is asked for once only.
    endProgressLine();
    source.filePassword = readSecret("File password: ");
    return transfer.prepareImport(source, control);
  }
}

}  // namespace

int runExport(Arguments& args, const Output& out) {
  Session session(args);
  ExportRequest request;
  request.format = formatOption(args);
  if (args.flag("--password-protected")) {
    if (request.format != ExportFormat::EncryptedJson)
      throw UsageError("--password-protected goes with --format encrypted_json");
    request.encryptedType = EncryptedExportType::PasswordProtected;
  }
  const bool replace = args.flag("--force");
  const std::optional<std::string> output = args.value("--output");
  args.expectNoMore();

  request.masterPassword = session.unlockAskingMasterPassword();
  // Comes after the master password, and a script must give its input lines in that order.
  if (request.passwordProtected()) readFilePassword(request);
  TransferControl control = terminalProgress();
  const ExportedFile file = session.core().transfer().exportVault(request, control);
  // Without --output the core's file name serves as the path, so a bare name lands in the current
  // directory.
  const std::filesystem::path path = output ? std::filesystem::path(*output) : std::filesystem::path(file.fileName);
  writeExportFile(path, file.text, replace);
  endProgressLine();
  out.emit({{"path", path.string()}}, path.string());
  return 0;
}

int runImport(Arguments& args, const Output& out) {
  Session session(args);
  ImportSource source;
  source.format = importFormatOption(args);
  source.destinationFolderName = args.value("--folder");
  const bool yes = args.flag("--yes");
  const std::string path = args.requirePositional("the file to import");
  args.expectNoMore();

  // Read before the vault is opened, so a failure here comes before the master password is asked
  // for.
  const SecureString text = readImportFile(path);
  source.text = text;
  session.unlock();
  VaultTransfer& transfer = session.core().transfer();
  TransferControl control = terminalProgress();
  const ImportPlan plan = prepareAskingFilePassword(transfer, source, control);
  endProgressLine();
  const std::string summary = std::to_string(plan.itemCount()) + " items and " + std::to_string(plan.folderCount()) +
                              " folders will be created.";
  if (!yes) {
    std::cerr << summary << '\n';
    // Declining ends with exit code 1 before runImport, so nothing has been created.
    if (!confirmed("Import them?")) return 1;
  }
  const ImportOutcome outcome = transfer.runImport(plan, control);
  endProgressLine();
  // A failed sync is only a warning, since the items are already on the server; the exit code
  // stays 0.
  if (!outcome.synced) std::cerr << "The items were imported; the sync after it failed.\n";
  out.emit({{"items", plan.itemCount()}, {"folders", plan.folderCount()}},
           "Imported " + std::to_string(outcome.items) + " item(s)");
  return 0;
}

}  // namespace zandrel::cli
