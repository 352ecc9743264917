/*
 * Reads a JSON export in any of its forms into an ImportResult. importQuorvathJson first brings
 * the file to plain form: a password-protected file is replaced by the document decrypted from its
 * data member, and an account-restricted one has its folder names and items decrypted in place.
 * After that a single path remains, in which folder ids are resolved to names and
 * importItemToCipher turns each item into a new view. The small readers at the top accept missing
 * or oddly typed members and supply defaults, while unknown item types, failed decryption and
 * entries that are not objects make the whole import throw.
 */
#include "transfer/json_import.h"

#include <string>
#include <unordered_map>

#include "crypto/enc_string.h"
#include "transfer/file_key.h"
#include "transfer/json_text_writer.h"
#include "transfer/plain_export.h"
#include "vault/cipher_decryption.h"

namespace zandrel {
namespace {

constexpr std::string_view kNoName = "--";

// Treats an absent key, a null value and a parent that is not an object alike, so callers can
// chain lookups without checking each level. The pointer refers into `object` and is valid only as
// long as that is.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Texts as they are; numbers and flags as their JSON text, as a script would turn them to text.
std::optional<std::string> textOf(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_primitive()) return value->dump();
  return std::nullopt;
}

// The fallback replaces a missing, null or structured value, but not an empty text: a name of ""
// stays "".
std::string textOr(const Json& object, std::string_view key, std::string_view fallback = {}) {
  return textOf(member(object, key)).value_or(std::string(fallback));
}

// true, a non-zero number or a non-empty text.
bool truthy(const Json* value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  if (value->is_string()) return !value->get_ref<const std::string&>().empty();
  return value->is_structured();
}

// Returns a reference, so the empty list has to be static to outlive the call.
const Json& listOrEmpty(const Json& object, std::string_view key) {
  static const Json kEmpty = Json::array();
  const Json* list = member(object, key);
  return list && list->is_array() ? *list : kEmpty;
}

std::vector<FieldView> importFields(const Json& item) {
  std::vector<FieldView> fields;
  for (const Json& entry : listOrEmpty(item, "fields")) {
    FieldView& field = fields.emplace_back();
    field.name = textOr(entry, "name");
    field.value = textOr(entry, "value");
    field.type = static_cast<FieldType>(intValue(member(entry, "type")).value_or(0));
    field.linkedId = intValue(member(entry, "linkedId"));
  }
  return fields;
}

std::vector<PasswordHistoryView> importHistory(const Json& item) {
  std::vector<PasswordHistoryView> history;
  for (const Json& entry : listOrEmpty(item, "passwordHistory")) {
    const std::string password = textOr(entry, "password");
    // An entry without a password is dropped: {"password": null} reads as "" and is skipped.
    if (!password.empty()) history.push_back({password, textOr(entry, "lastUsedDate")});
  }
  return history;
}

void importLogin(const Json& record, LoginView& login) {
  login.username = textOr(record, "username");
  login.password = textOr(record, "password");
  login.totp = textOr(record, "totp");
  // Read with textOf rather than textOr, so a missing date stays absent instead of becoming an
  // empty text.
  login.passwordRevisionDate = textOf(member(record, "passwordRevisionDate"));
  // Clears whatever addresses the new view started with, so the result holds just those of the
  // file.
  login.uris.clear();
  for (const Json& entry : listOrEmpty(record, "uris")) {
    const auto uri = textOf(member(entry, "uri"));
    // An entry with no address is skipped even if it names a match type; an empty text still
    // counts as an address.
    if (!uri) continue;
    const auto match = intValue(member(entry, "match"));
    login.uris.push_back({*uri, match ? std::optional(static_cast<UriMatchType>(*match)) : std::nullopt});
  }
}

void importCard(const Json& record, CardView& card) {
  card.cardholderName = textOr(record, "cardholderName");
  card.brand = textOr(record, "brand");
  card.number = textOr(record, "number");
  card.expMonth = textOr(record, "expMonth");
  card.expYear = textOr(record, "expYear");
  card.code = textOr(record, "code");
}

// The known keys first, in their order, then whatever else the file's identity holds.
void importIdentity(const Json& record, IdentityView& identity) {
  if (!record.is_object()) return;
  // A null, list or object value is stored as an empty text, so its key is still set.
  for (const auto& [key, value] : record.items())
    identity.set(key, textOf(value.is_null() ? nullptr : &value).value_or(""));
}

void importSshKey(const Json& record, SshKeyView& sshKey) {
  sshKey.privateKey = textOr(record, "privateKey");
  sshKey.publicKey = textOr(record, "publicKey");
  sshKey.keyFingerprint = textOr(record, "keyFingerprint");
}

// The range check has to come before the cast, since later code picks the item's part by this
// type. A missing type is refused like an unknown one.
CipherType knownType(const Json& item) {
  const auto type = intValue(member(item, "type"));
  if (!type || *type < static_cast<int>(CipherType::Login) || *type > static_cast<int>(CipherType::SshKey))
    throw std::runtime_error("An item of the file has an unknown type.");
  return static_cast<CipherType>(*type);
}

// The file key from the settings the file names; the validation value proves the password.
SymmetricKey unlockPasswordProtected(const Json& file, std::string_view password) {
  KdfConfig kdf;
  kdf.kdf = intValue(member(file, "kdfType")).value_or(static_cast<int>(KdfType::PBKDF2));
  // A missing count becomes 0, which checkFileKdf refuses for PBKDF2 instead of a default being
  // assumed.
  kdf.kdfIterations = intValue(member(file, "kdfIterations")).value_or(0);
  kdf.kdfMemory = intValue(member(file, "kdfMemory"));
  kdf.kdfParallelism = intValue(member(file, "kdfParallelism"));
  const SymmetricKey fileKey = deriveFileKey(password, textOr(file, "salt"), kdf);
  // Only the validation value is inside the try. Refused derivation settings throw from
  // deriveFileKey above with their own message, not as a wrong password.
  try {
    decryptBytes(textOr(file, "encKeyValidation_DO_NOT_EDIT"), fileKey);
  } catch (const std::exception&) {
    throw std::runtime_error(std::string(kInvalidFilePassword));
  }
  return fileKey;
}

Json decryptedContent(const Json& file, const ImportKeys& keys, TransferControl* control) {
  // Comes before any derivation, so a front end learns at once that it must ask for a password.
  if (!keys.filePassword) throw ImportPasswordNeeded();
  checkpoint(control, transfer_step::DerivingKey, 0, 0);
  const SymmetricKey fileKey = unlockPasswordProtected(file, *keys.filePassword);
  // The password has been proved by now, so a failure here passes on as its own error rather than
  // as an invalid password.
  const Bytes plain = decryptBytes(textOr(file, "data"), fileKey);
  // The decrypted text goes through the same nesting limit and error texts as the outer file.
  return parseImportJson(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

// An item of an account-restricted file, decrypted as a server record and written as the plain
// export writes it, so both kinds of file go through one reader.
Json decryptedItem(Json record, const KeyRing& ring) {
  if (!record.is_object()) throw std::runtime_error("An item of the file is not an object.");
  // The ring built by decryptAccountRestricted holds the user key and no organisation keys, so the
  // record must be read as a personal one. Attachments are cleared as well, because they are not
  // imported and an unreadable file name must not matter.
  record["organizationId"] = nullptr;
  record["attachments"] = nullptr;
  const CipherView view = decryptCipher(record.dump(), ring);
  // A half-decrypted item would be imported under a placeholder name; refusing the file keeps
  // the vault as it was.
  if (view.decryptionFailed) throw std::runtime_error("An item of the file cannot be decrypted.");
  SecureString text;
  // The writer fills `text`, which is therefore declared first and read once the item is complete.
  JsonTextWriter writer(text);
  writeExportItem(writer, view);
  return parseImportJson(text);
}

void decryptAccountRestricted(Json& file, const ImportKeys& keys) {
  if (!keys.userKey) throw std::runtime_error(std::string(kExportOfAnotherAccount));
  const SymmetricKey& userKey = *keys.userKey;
  // The validation value is tried before any record, so a foreign file gives one clear message
  // instead of failing on its first folder or item.
  try {
    decryptBytes(textOr(file, "encKeyValidation_DO_NOT_EDIT"), userKey);
  } catch (const std::exception&) {
    throw std::runtime_error(std::string(kExportOfAnotherAccount));
  }
  // The loops index `file` directly and rely on the caller having made both members arrays.
  for (Json& folder : file["folders"]) {
    if (folder.is_object()) folder["name"] = decryptText(textOr(folder, "name"), userKey);
  }
  const KeyRing ring{userKey, {}};
  // Each record is replaced by its plain form, so the caller's loop cannot tell it from an item of
  // a plain export.
  for (Json& item : file["items"]) item = decryptedItem(std::move(item), ring);
}

}  // namespace

Json parseImportJson(std::string_view text) {
  // Checked on the raw text, before the parser builds a tree from it.
  if (!jsonNestingWithinLimit(text)) throw std::runtime_error("The file's JSON is nested too deeply.");
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    // Without the library's "[json.exception.parse_error.101] " tag.
    std::string message = error.what();
    if (const std::size_t tagEnd = message.find("] "); message.starts_with("[") && tagEnd != std::string::npos)
      message.erase(0, tagEnd + 2);
    throw std::runtime_error(message);
  }
}

CipherView importItemToCipher(const Json& item) {
  CipherView cipher = newCipherView(knownType(item));
  // The placeholder stands in for a missing or null name.
  cipher.name = textOr(item, "name", kNoName);
  cipher.notes = textOr(item, "notes");
  cipher.favorite = truthy(member(item, "favorite"));
  cipher.reprompt = static_cast<CipherRepromptType>(intValue(member(item, "reprompt")).value_or(0));
  cipher.fields = importFields(item);
  cipher.passwordHistory = importHistory(item);
  const Json* login = member(item, "login");
  // A part is read only if it matches the item's type: a card object inside a login is ignored,
  // and a login without a login object keeps the defaults of newCipherView.
  if (cipher.type == CipherType::Login && login) importLogin(*login, *cipher.login);
  const Json* card = member(item, "card");
  if (cipher.type == CipherType::Card && card) importCard(*card, *cipher.card);
  const Json* identity = member(item, "identity");
  if (cipher.type == CipherType::Identity && identity) importIdentity(*identity, *cipher.identity);
  const Json* sshKey = member(item, "sshKey");
  if (cipher.type == CipherType::SshKey && sshKey) importSshKey(*sshKey, *cipher.sshKey);
  return cipher;
}

ImportResult importQuorvathJson(std::string_view text, const ImportKeys& keys, TransferControl* control) {
  checkpoint(control, transfer_step::Reading, 0, 0);
  Json file = parseImportJson(text);
  // Both flags are needed here. With `encrypted` alone the file counts as account-restricted and
  // is handled further down.
  if (truthy(member(file, "encrypted")) && truthy(member(file, "passwordProtected")))
    file = decryptedContent(file, keys, control);
  // Must come before the indexing below: operator[] would turn a null document into an object, and
  // it throws on a list or a text.
  if (!file.is_object()) throw std::runtime_error("The file holds no export.");
  if (!file.contains("folders") || !file["folders"].is_array()) file["folders"] = Json::array();
  if (!file.contains("items") || !file["items"].is_array()) file["items"] = Json::array();
  // Looks at `file` as it now stands, so for a password-protected file this is the flag of the
  // decrypted document.
  if (truthy(member(file, "encrypted"))) decryptAccountRestricted(file, keys);

  std::unordered_map<std::string, std::string> folderNames;
  for (const Json& folder : file["folders"]) {
    // emplace keeps the first entry, so if two folders share an id the earlier name wins.
    if (const auto id = textOf(member(folder, "id"))) folderNames.emplace(*id, textOr(folder, "name"));
  }
  ImportResult result;
  const Json& items = file["items"];
  for (std::size_t index = 0; index < items.size(); ++index) {
    checkpoint(control, transfer_step::Reading, index, items.size());
    const Json& item = items[index];
    if (!item.is_object()) throw std::runtime_error("An item of the file is not an object.");
    const auto folderId = textOf(member(item, "folderId"));
    // An id that no folder of the file has gives an empty name, and ImportResult::add then leaves
    // the item without a folder. Two ids with the same name end up in one folder.
    const auto folder = folderId ? folderNames.find(*folderId) : folderNames.end();
    result.add(importItemToCipher(item), folder == folderNames.end() ? std::string_view() : folder->second);
  }
  return result;
}

}  // namespace zandrel
