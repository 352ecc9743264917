/*
 * Writes the two encrypted JSON exports straight into wiped text through JsonTextWriter, so the
 * order of the calls is the order of the file's members. The account-restricted form copies stored
 * records that are already encrypted and adds only a validation value; the password-protected form
 * encrypts a complete plain export as one value under a key derived from the password and a new
 * salt.
 */
#include "transfer/encrypted_export.h"

#include <string>

#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/random.h"
#include "transfer/file_key.h"
#include "transfer/json_text_writer.h"
#include "transfer/stored_sync_stream.h"

namespace zandrel {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kReservedForHeader = 1024;

}  // namespace

SecureString exportAccountRestricted(std::string_view syncJson, const SymmetricKey& userKey, TransferControl* control) {
  // Folders come before items in the file, whatever their order in the stored answer, so they are
  // gathered first together with the item count for progress.
  const StoredSyncOutline outline = outlineStoredSync(syncJson);
  SecureString text;
  // The file is the stored records less a few members, with indentation added: rarely more than
  // a quarter over the stored text, so reserving that once spares the copies of a growing text.
  text.reserve(syncJson.size() + syncJson.size() / 4 + kReservedForHeader);
  JsonTextWriter writer(text);
  writer.beginObject();
  writer.key("encrypted");
  writer.boolean(true);
  writer.key("encKeyValidation_DO_NOT_EDIT");
  // A random UUID under the same key as the records, so a key can be tried on it without touching
  // an item.
  writer.string(encryptText(randomUuid(), userKey));
  writer.key("folders");
  writer.beginArray();
  for (const StoredFolder& folder : outline.folders) {
    writer.beginObject();
    writer.key("id");
    writer.string(folder.id);
    writer.key("name");
    writer.string(folder.name);
    writer.endObject();
  }
  writer.endArray();
  writer.key("items");
  writer.beginArray();
  std::size_t done = 0;
  writeOwnLiveRecords(syncJson, writer,
                      [&] { checkpoint(control, transfer_step::Writing, done++, outline.cipherCount); });
  writer.endArray();
  writer.endObject();
  return text;
}

SecureString exportPasswordProtected(SecureString plainJson, std::string_view filePassword, TransferControl* control) {
  checkpoint(control, transfer_step::DerivingKey, 0, 0);
  // The salt enters the derivation as this base64 text, not as the 16 raw bytes, and the same text
  // is written to the file.
  const std::string salt = toBase64(randomBytes(kSaltBytes));
  const KdfConfig kdf{static_cast<int>(KdfType::PBKDF2), kExportPbkdf2Iterations, std::nullopt, std::nullopt};
  const SymmetricKey fileKey = deriveFileKey(filePassword, salt, kdf);
  checkpoint(control, transfer_step::Encrypting, 0, 0);
  EncString data = encryptBytes(asBytes(plainJson), fileKey);
  // Released (and wiped) now: assigning an empty text would keep the buffer until the end.
  SecureString().swap(plainJson);

  SecureString text;
  JsonTextWriter writer(text);
  writer.beginObject();
  writer.key("encrypted");
  writer.boolean(true);
  writer.key("passwordProtected");
  writer.boolean(true);
  writer.key("salt");
  writer.string(salt);
  writer.key("kdfType");
  writer.number(kdf.kdf);
  writer.key("kdfIterations");
  writer.number(kdf.kdfIterations);
  // Memory and parallelism are Argon2 settings; PBKDF2 has none, so both are written as null.
  writer.key("kdfMemory");
  writer.null();
  writer.key("kdfParallelism");
  writer.null();
  writer.key("encKeyValidation_DO_NOT_EDIT");
  writer.string(encryptText(randomUuid(), fileKey));
  writer.key("data");
  writer.encrypted(data);
  writer.endObject();
  return text;
}

}  // namespace zandrel
