#pragma once
// The store's import and export actions, for the window and the terminal alike. Each blocks the
// calling worker thread, reports its steps through a TransferControl and can be cancelled until
// something leaves the device. An export gives the file's name and text and writes nothing: the
// front end lets the user choose where it goes. An import is parsed first (prepareImport), so
// the user can be asked with the numbers of items and folders, then encrypted and uploaded in
// one request (runImport): nothing reaches the server unless the whole file parsed and
// encrypted, and a refused upload changes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crypto/bytes.h"
#include "transfer/import_format.h"
#include "transfer/import_result.h"
#include "transfer/transfer_control.h"
#include "transfer/transfer_store.h"

namespace zandrel {

enum class ExportFormat { PlainJson, Csv, EncryptedJson };
enum class EncryptedExportType { AccountRestricted, PasswordProtected };

// "json", "csv" and "encrypted_json".
std::optional<ExportFormat> exportFormatNamed(std::string_view value);

struct ExportRequest {
  ExportFormat format = ExportFormat::PlainJson;
  EncryptedExportType encryptedType = EncryptedExportType::AccountRestricted;
  SecureString masterPassword;
  // Password protected only: the file password as typed twice.
  SecureString filePassword;
  SecureString filePasswordConfirmation;

  bool passwordProtected() const {
    return format == ExportFormat::EncryptedJson && encryptedType == EncryptedExportType::PasswordProtected;
  }
};

struct ExportedFile {
  std::string fileName;     // e.g. zandrel_export_encrypted_2025-01-020304.json
  std::string contentType;  // "text/csv" or "application/json"
  SecureString text;
};

// "File password is required" or "File passwords do not match"; none when the two entries fit.
std::optional<std::string> filePasswordProblem(std::string_view password, std::string_view confirmation);

// The product name, "_export_", "encrypted_" for the encrypted form, the UTC date and time to
// the minute, and the extension.
std::string exportFileName(ExportFormat format, std::int64_t nowMs);

struct ImportSource {
  ImportFormat format = ImportFormat::QuorvathJson;
  std::string_view text;
  SecureString filePassword;  // empty when none was given
  // Every item into one folder instead of the file's folders: an existing folder by id, or by
  // name (a new folder when none has it).
  std::optional<std::string> destinationFolderId;
  std::optional<std::string> destinationFolderName;
};

// A parsed import waiting for the user's go-ahead.
struct ImportPlan {
  std::string userId;
  ImportResult result;
  std::optional<std::string> destinationFolderId;

  std::size_t itemCount() const { return result.ciphers.size(); }
  std::size_t folderCount() const { return result.folders.size(); }
};

struct ImportOutcome {
  std::size_t items = 0;
  // False when the upload succeeded but the sync after it did not: the items are on the server
  // and the next sync shows them.
  bool synced = true;
};

class VaultTransfer {
 public:
  explicit VaultTransfer(TransferStore& store) : store_(store) {}

  // Refuses a wrong master password ("Invalid master password") and, for a password-protected
  // export, a missing or mistyped file password.
  ExportedFile exportVault(const ExportRequest& request, TransferControl& control);

  // Throws "Select a file or paste the contents to import." for blank text, "No items were found
  // in the file." for a file without items, and the parser's failures.
  ImportPlan prepareImport(const ImportSource& source, TransferControl& control);
  ImportOutcome runImport(const ImportPlan& plan, TransferControl& control);

 private:
  VaultOwner unlockedOwner() const;  // throws "Vault is locked"
  SecureString exportText(const ExportRequest& request, const VaultOwner& owner, TransferControl& control);
  void chooseDestination(const ImportSource& source, const VaultOwner& owner, ImportPlan& plan) const;

  TransferStore& store_;
};

}  // namespace zandrel
