/*
 * Runs exports and imports for the account the store reports as current. An export checks the
 * passwords, then the unlocked vault, and returns the finished text with its name and media type.
 * An import takes two calls: prepareImport parses the file and settles the destination in a plan
 * without uploading anything, and runImport encrypts that plan, uploads it and syncs. The plan
 * carries the user id, which ties the second call to the account of the first.
 */
#include "transfer/vault_transfer.h"

#include <chrono>
#include <stdexcept>

#include "api/ciphers.h"
#include "api/client_constants.h"
#include "generators/generator_history.h"
#include "generators/unicode_text.h"
#include "transfer/encrypted_export.h"
#include "transfer/import_request.h"
#include "transfer/parse_import.h"
#include "transfer/plain_export.h"

namespace zandrel {
namespace {

// "2025-01-02T03:04:05.000Z" without its colons and "T", cut to the minute: 2025-01-020304.
std::string fileTimeStamp(std::int64_t nowMs) {
  std::string stamp;
  for (char c : historyDate(std::chrono::system_clock::time_point(std::chrono::milliseconds(nowMs)))) {
    if (c != ':' && c != 'T') stamp.push_back(c);
  }
  return stamp.substr(0, 14);
}

}  // namespace

// Emptiness is tested first, so two empty entries are refused instead of passing as a match.
std::optional<std::string> filePasswordProblem(std::string_view password, std::string_view confirmation) {
  if (password.empty()) return "File password is required";
  if (password != confirmation) return "File passwords do not match";
  return std::nullopt;
}

std::optional<ExportFormat> exportFormatNamed(std::string_view value) {
  if (value == "json") return ExportFormat::PlainJson;
  if (value == "csv") return ExportFormat::Csv;
  if (value == "encrypted_json") return ExportFormat::EncryptedJson;
  return std::nullopt;
}

// After the lower-case product name, an encrypted export ends like
// "_export_encrypted_2025-01-020304.json".
std::string exportFileName(ExportFormat format, std::int64_t nowMs) {
  std::string name = std::string(std::string_view(toLowerCase(PRODUCT_NAME))) + "_export_";
  if (format == ExportFormat::EncryptedJson) name += "encrypted_";
  return name + fileTimeStamp(nowMs) + (format == ExportFormat::Csv ? ".csv" : ".json");
}

// The other methods use `ring` and `vault` without testing them, so an owner must come from here.
VaultOwner VaultTransfer::unlockedOwner() const {
  VaultOwner owner = store_.currentOwner();
  if (!owner.ring || !owner.vault) throw std::runtime_error("Vault is locked");
  return owner;
}

ExportedFile VaultTransfer::exportVault(const ExportRequest& request, TransferControl& control) {
  // Comes before the master password check, so a mistyped file password is reported first.
  if (request.passwordProtected()) {
    if (auto problem = filePasswordProblem(request.filePassword, request.filePasswordConfirmation))
      throw std::runtime_error(*problem);
  }
  if (!store_.verifyMasterPassword(request.masterPassword)) throw std::runtime_error("Invalid master password");
  const VaultOwner owner = unlockedOwner();
  return {exportFileName(request.format, store_.clock().nowMs()),
          request.format == ExportFormat::Csv ? "text/csv" : "application/json", exportText(request, owner, control)};
}

SecureString VaultTransfer::exportText(const ExportRequest& request, const VaultOwner& owner,
                                       TransferControl& control) {
  const VaultData& vault = owner.vault->vault();
  if (request.format == ExportFormat::Csv) return exportCsv(vault.ciphers, vault.folders, &control);
  if (request.format == ExportFormat::PlainJson) return exportJson(vault.ciphers, vault.folders, &control);
  // Encrypts the same text a plain export would give, with the same items left out. The
  // account-restricted form below starts from the stored sync answer and the user key instead.
  if (request.encryptedType == EncryptedExportType::PasswordProtected)
    return exportPasswordProtected(exportJson(vault.ciphers, vault.folders, &control), request.filePassword, &control);
  // An account that never synced has nothing stored, and nothing to export.
  const std::string stored = store_.storedSync(owner.userId).value_or("{}");
  return exportAccountRestricted(stored, owner.ring->userKey, &control);
}

ImportPlan VaultTransfer::prepareImport(const ImportSource& source, TransferControl& control) {
  if (trimWhiteSpace(source.text).empty()) throw std::runtime_error("Select a file or paste the contents to import.");
  const VaultOwner owner = unlockedOwner();
  ImportKeys keys{owner.ring->userKey, std::nullopt};
  // An empty password stays nullopt, so the importer can tell that none was given.
  if (!source.filePassword.empty()) keys.filePassword = source.filePassword;
  ImportPlan plan{owner.userId, parseImport(source.format, source.text, keys, &control), std::nullopt};
  // Only items count: a file that holds nothing but folders is refused too.
  if (plan.result.ciphers.empty()) throw std::runtime_error("No items were found in the file.");
  chooseDestination(source, owner, plan);
  return plan;
}

void VaultTransfer::chooseDestination(const ImportSource& source, const VaultOwner& owner, ImportPlan& plan) const {
  const VaultData& vault = owner.vault->vault();
  // The folder id wins if both an id and a name are given. With neither, the plan keeps the
  // folders found in the file.
  if (source.destinationFolderId) {
    const FolderView* folder = vault.findFolder(*source.destinationFolderId);
    if (!folder) throw std::runtime_error("Folder not found");
    plan.result.moveAllInto(folder->name);
    plan.destinationFolderId = folder->id;
  } else if (source.destinationFolderName) {
    plan.result.moveAllInto(*source.destinationFolderName);
    // Reuses an existing folder of exactly this name, the first if there are several. Without a
    // match the id stays unset and only the name goes into the result.
    for (const FolderView& folder : vault.folders) {
      if (folder.name == *source.destinationFolderName) {
        plan.destinationFolderId = folder.id;
        break;
      }
    }
  }
}

ImportOutcome VaultTransfer::runImport(const ImportPlan& plan, TransferControl& control) {
  // Fetched again because the vault may have been locked, or the account switched, since the plan
  // was made.
  const VaultOwner owner = unlockedOwner();
  // Encrypting one account's file with another's key would put it in the wrong vault.
  if (owner.userId != plan.userId) throw std::runtime_error("The active account changed; import the file again.");
  const Bytes body = buildImportRequest(plan.result, owner.ring->userKey, plan.destinationFolderId, &control);
  // The last moment a cancel is honoured: from here on the server may take the items.
  checkpoint(&control, transfer_step::Uploading, 0, 0);
  api::importCiphers(store_.api(), body);

  ImportOutcome outcome{plan.itemCount(), true};
  control.announce(transfer_step::Syncing);
  // The items are already uploaded here, so a failed sync is only noted in the outcome. Letting it
  // throw would make the import look failed and invite a second upload of the same items.
  try {
    store_.syncSilently();
  } catch (const std::exception&) {
    outcome.synced = false;
  }
  return outcome;
}

}  // namespace zandrel
