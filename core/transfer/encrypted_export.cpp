/*
 * Writes two kinds of encrypted JSON export. The account-bound one parses the stored sync answer
 * and copies folders and items without decrypting them; the user key only encrypts a random
 * validation value. The password-protected one derives a key from the password and a fresh salt,
 * encrypts the whole plain export as one string and writes the salt and key derivation settings
 * beside it, so that an importer can derive the same key.
 */
#include "transfer/encrypted_export.h"

#include <string>

#include "api/wire_json.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/random.h"
#include "transfer/file_key.h"
#include "transfer/json_text_writer.h"

namespace zandrel {
namespace {

constexpr std::size_t kSaltBytes = 16;

bool blankMember(const WireObject& record, std::string_view key) {
  const auto text = record.textView(key);
  return !text || text->empty();
}

// A server record as received, less what only means something to the account that synced it.
void writeExportedRecord(JsonTextWriter& writer, simdjson::dom::object record) {
  writer.beginObject();
  for (auto [name, value] : record) {
    if (name == "edit" || name == "viewPassword" || name == "organizationUseTotp" || name == "attachments") continue;
    writer.key(name);
    if (name == "collectionIds") {
      // The key stays in the record, but the account's collection ids are not carried over.
      writer.null();
    } else {
      writer.element(value);
    }
  }
  writer.endObject();
}

}  // namespace

SecureString exportAccountRestricted(std::string_view syncJson, const SymmetricKey& userKey, TransferControl* control) {
  // The parser owns the memory behind the parsed elements, so it must outlive `sync` and every
  // record taken from it.
  simdjson::dom::parser parser;
  const WireObject sync(parseWireDocument(parser, syncJson));
  SecureString text;
  JsonTextWriter writer(text);
  writer.beginObject();
  writer.key("encrypted");
  writer.boolean(true);
  writer.key("encKeyValidation_DO_NOT_EDIT");
  // The content is random and means nothing; whether it decrypts can show if a key fits the file.
  writer.string(encryptText(randomUuid(), userKey));
  writer.key("folders");
  writer.beginArray();
  sync.forEach("folders", [&](simdjson::dom::element element) {
    const WireObject folder(element);
    writer.beginObject();
    writer.key("id");
    writer.string(folder.textOr("id"));
    writer.key("name");
    writer.string(folder.textOr("name"));
    writer.endObject();
  });
  writer.endArray();
  writer.key("items");
  writer.beginArray();
  const std::size_t total = sync.count("ciphers");
  std::size_t done = 0;
  sync.forEach("ciphers", [&](simdjson::dom::element element) {
    // Advances for skipped records too, as the total counts them as well.
    checkpoint(control, transfer_step::Writing, done++, total);
    const WireObject record(element);
    // Items that belong to an organization or carry a deletion date are left out.
    if (!record.isObject() || !blankMember(record, "organizationId") || !blankMember(record, "deletedDate")) return;
    writeExportedRecord(writer, simdjson::dom::object(element));
  });
  writer.endArray();
  writer.endObject();
  return text;
}

SecureString exportPasswordProtected(SecureString plainJson, std::string_view filePassword, TransferControl* control) {
  checkpoint(control, transfer_step::DerivingKey, 0, 0);
  const std::string salt = toBase64(randomBytes(kSaltBytes));
  const KdfConfig kdf{static_cast<int>(KdfType::PBKDF2), kExportPbkdf2Iterations, std::nullopt, std::nullopt};
  // The salt goes in as its base64 text, the same text written to the file below.
  const SymmetricKey fileKey = deriveFileKey(filePassword, salt, kdf);
  checkpoint(control, transfer_step::Encrypting, 0, 0);
  EncString data = encryptBytes(asBytes(plainJson), fileKey);
  plainJson = SecureString();  // wiped on release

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
  // Taken from the settings used for the derivation, so file and key cannot disagree.
  writer.number(kdf.kdf);
  writer.key("kdfIterations");
  writer.number(kdf.kdfIterations);
  writer.key("kdfMemory");
  // PBKDF2 has no memory or parallelism setting, so both keys are written as null.
  writer.null();
  writer.key("kdfParallelism");
  writer.null();
  writer.key("encKeyValidation_DO_NOT_EDIT");
  // Made with the file key, so a wrong password can be noticed without touching the data.
  writer.string(encryptText(randomUuid(), fileKey));
  writer.key("data");
  writer.string(data.toString());
  writer.endObject();
  return text;
}

}  // namespace zandrel
