#pragma once
// The store's actions that change items, attachments and folders on the server. Each one blocks
// the calling worker thread, may run alongside the others, and changes nothing on this device
// until the server has accepted the change: only then are the stored sync answer and the
// decrypted vault brought up to date, or, where the effect cannot be computed here (attachments,
// moving into an organisation, collections), a silent sync is run. Server refusals arrive as
// ApiError and are passed on unchanged.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/json.h"
#include "crypto/bytes.h"
#include "vault/vault_data.h"
#include "vault/vault_store.h"

namespace zandrel {

// Larger attachments are refused before anything is encrypted or sent.
inline constexpr std::uint64_t kMaxAttachmentBytes = 524288000;

struct AttachmentFile {
  std::string name;
  Bytes data;
};

// Reads a file the user chose, refusing one over the size limit before reading it.
AttachmentFile readAttachmentFile(const std::filesystem::path& path);
// Creates or truncates the file the user chose and writes exactly `data` into it.
void writeAttachmentFile(const std::filesystem::path& path, ByteView data);

struct DownloadedAttachment {
  std::string name;  // decrypted file name
  Bytes data;        // plaintext contents
};

class VaultActions {
 public:
  explicit VaultActions(VaultStore& store) : store_(store) {}

  // Creates the item (empty id) or updates it, keeping its password history; gives the item as
  // the server stored it. `collectionIds` are used only for a new organisation item.
  CipherView saveCipher(const CipherView& view, const std::vector<std::string>& collectionIds);
  void moveToOrganization(const CipherView& view, const std::string& organizationId,
                          const std::vector<std::string>& collectionIds);
  void updateCollections(const CipherView& view, const std::vector<std::string>& collectionIds);
  // To the trash, or for good when `permanent`.
  void deleteCipher(const std::string& id, bool permanent);
  void restoreCipher(const std::string& id);
  void toggleFavorite(const CipherView& view);

  void addAttachment(const CipherView& view, const AttachmentFile& file);
  DownloadedAttachment downloadAttachment(const CipherView& view, std::string_view attachmentId);
  void deleteAttachment(const CipherView& view, std::string_view attachmentId);

  // Renames the folder with `id`, or creates one without; gives the folder's id.
  std::string saveFolder(const std::optional<std::string>& id, std::string_view name);
  void deleteFolder(const std::string& id);

 private:
  using Owner = VaultOwner;

  Owner unlockedOwner() const;  // throws "Vault is locked"
  std::string now() const;
  // The id of a record the server saved; throws ApiError when the answer has none.
  static std::string savedRecordId(const Json& answer);

  VaultStore& store_;
};

}  // namespace zandrel
