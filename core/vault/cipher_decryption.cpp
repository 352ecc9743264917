/*
 * Turns the JSON records of a sync answer into views with their texts decrypted. A record comes in
 * already parsed or as text; the text forms parse it through withParsedRecord and then take the
 * same path. For items, folders and collections the unencrypted members are read first and the
 * decryption runs inside a try block. A failure there is logged with the record's id and shown by
 * a fixed name in the view, so one bad record does not stop the caller from going through the
 * rest.
 */
#include "vault/cipher_decryption.h"

#include <exception>
#include <stdexcept>

#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "platform/diagnostic_log.h"
#include "vault/key_choice.h"
#include "vault/record_decryption.h"

namespace zandrel {

namespace {

// Gives none for a number that does not fit, such as 2147483648, instead of letting the cast
// change it into another value. Callers then treat it like a missing member.
std::optional<int> smallInteger(const WireObject& record, std::string_view key) {
  auto value = record.integer(key);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<std::string> idText(const WireObject& record, std::string_view key) { return record.text(key); }

// The view before any decryption: plain fields as received, defaults for what is missing.
CipherView plainCipherFields(const WireObject& record) {
  CipherView view;
  view.id = record.textOr("id");
  view.organizationId = idText(record, "organizationId");
  view.folderId = idText(record, "folderId");
  // A missing type becomes 0, and a number is not checked against the enumeration, so code that
  // switches on the type must cope with values it does not know.
  view.type = static_cast<CipherType>(smallInteger(record, "type").value_or(0));
  view.favorite = record.flag("favorite", false);
  // Missing permissions count as granted here, while a missing favorite mark counts as not set.
  view.edit = record.flag("edit", true);
  view.viewPassword = record.flag("viewPassword", true);
  view.organizationUseTotp = record.flag("organizationUseTotp", true);
  view.reprompt = static_cast<CipherRepromptType>(smallInteger(record, "reprompt").value_or(0));
  if (auto note = record.object("secureNote"))
    view.secureNote = SecureNoteView{smallInteger(*note, "type").value_or(0)};
  // An entry that is not a string is skipped and the others are kept.
  record.forEach("collectionIds", [&](simdjson::dom::element id) {
    std::string_view text;
    if (id.get_string().get(text) == simdjson::SUCCESS) view.collectionIds.emplace_back(text);
  });
  view.creationDate = record.textOr("creationDate");
  view.revisionDate = record.textOr("revisionDate");
  view.deletedDate = record.text("deletedDate");
  // Copied as received, still encrypted; decryptCipherFields passes it to cipherKey to find the
  // key for the item's fields.
  view.key = record.text("key");
  return view;
}

// Holds only a reference to the key, so the key must outlive it. In decryptCipherFields both are
// locals, with the key declared first.
class FieldDecryptor {
 public:
  explicit FieldDecryptor(const SymmetricKey& key) : key_(key) {}
  // Blank or absent decrypts to the empty text, as decryptOptional does, without copying the
  // encrypted text first: a vault holds a great many of them.
  std::string operator()(const WireObject& record, std::string_view member) const {
    const auto text = record.textView(member);
    return text && !text->empty() ? decryptText(*text, key_) : std::string();
  }

 private:
  const SymmetricKey& key_;
};

// Fills `login` field by field, so that whatever was decrypted before a failure stays.
void decryptLogin(const WireObject& record, const FieldDecryptor& decrypt, LoginView& login) {
  record.forEach("uris", [&](simdjson::dom::element element) {
    WireObject entry(element);
    auto uri = entry.text("uri");
    // An entry without an address is dropped, so the view can hold fewer addresses than the
    // record.
    if (!uri || uri->empty()) return;
    auto match = smallInteger(entry, "match");
    // A missing match stays none and is not turned into 0, which would be a match type of its own.
    login.uris.push_back(
        {decrypt(entry, "uri"), match ? std::optional(static_cast<UriMatchType>(*match)) : std::nullopt});
  });
  login.username = decrypt(record, "username");
  login.password = decrypt(record, "password");
  login.totp = decrypt(record, "totp");
  login.passwordRevisionDate = record.text("passwordRevisionDate");
  // Only the number of entries matters: their contents are not decrypted, and the view learns no
  // more than that there is one.
  login.hasPasskey = record.count("fido2Credentials") > 0;
}

// Fills the card in place and in this order: if the number cannot be decrypted, the name and brand
// stay and the rest is left at its defaults.
void decryptCard(const WireObject& record, const FieldDecryptor& decrypt, CardView& card) {
  card.cardholderName = decrypt(record, "cardholderName");
  card.brand = decrypt(record, "brand");
  card.number = decrypt(record, "number");
  card.expMonth = decrypt(record, "expMonth");
  card.expYear = decrypt(record, "expYear");
  card.code = decrypt(record, "code");
}

// Takes the members as they come instead of asking for known names, so a member this code has not
// heard of is kept too, in the record's order. One that is not a string is listed with an empty
// value.
void decryptIdentity(const WireObject& record, const SymmetricKey& key, IdentityView& identity) {
  simdjson::dom::object object;
  if (record.element().get_object().get(object) != simdjson::SUCCESS) return;
  for (auto [name, value] : object) {
    std::string_view text;
    std::optional<std::string> encrypted;
    if (value.get_string().get(text) == simdjson::SUCCESS) encrypted.emplace(text);
    // The entry is added before its value is decrypted, so after a failure the member that caused
    // it is still listed, with an empty value.
    identity.entries.emplace_back(std::string(name), std::string());
    identity.entries.back().second = decryptOptional(encrypted, key);
  }
}

void decryptSshKey(const WireObject& record, const FieldDecryptor& decrypt, SshKeyView& sshKey) {
  sshKey.privateKey = decrypt(record, "privateKey");
  sshKey.publicKey = decrypt(record, "publicKey");
  sshKey.keyFingerprint = decrypt(record, "keyFingerprint");
}

// Catches nothing itself: the first failure ends the work and decryptCipherRecord handles it. Each
// part is created in the view before it is filled, so what was decrypted up to then remains. If
// the key cannot be had, nothing here is filled.
void decryptCipherFields(const WireObject& record, const KeyRing& ring, CipherView& view) {
  const SymmetricKey key = cipherKey(ring, view.organizationId, view.key);
  const FieldDecryptor decrypt(key);
  view.name = decrypt(record, "name");
  view.notes = decrypt(record, "notes");
  if (auto login = record.object("login")) decryptLogin(*login, decrypt, view.login.emplace());
  if (auto card = record.object("card")) decryptCard(*card, decrypt, view.card.emplace());
  if (auto identity = record.object("identity")) decryptIdentity(*identity, key, view.identity.emplace());
  if (auto sshKey = record.object("sshKey")) decryptSshKey(*sshKey, decrypt, view.sshKey.emplace());
  record.forEach("fields", [&](simdjson::dom::element element) {
    WireObject field(element);
    // The reference is valid only until the next entry is added, as the vector may move its
    // elements; each call therefore finishes its own entry first.
    FieldView& out = view.fields.emplace_back();
    out.name = decrypt(field, "name");
    out.value = decrypt(field, "value");
    out.type = static_cast<FieldType>(smallInteger(field, "type").value_or(0));
    out.linkedId = smallInteger(field, "linkedId");
  });
  record.forEach("passwordHistory", [&](simdjson::dom::element element) {
    WireObject entry(element);
    PasswordHistoryView& out = view.passwordHistory.emplace_back();
    out.password = decrypt(entry, "password");
    out.lastUsedDate = entry.textOr("lastUsedDate");
  });
  record.forEach("attachments", [&](simdjson::dom::element element) {
    WireObject attachment(element);
    AttachmentView& out = view.attachments.emplace_back();
    out.id = attachment.textOr("id");
    out.url = attachment.textOr("url");
    // The size may arrive as text or as a number and is kept as text; downloadAttachment turns it
    // into a number for its limit.
    out.size = attachment.textOrNumber("size");
    out.sizeName = attachment.textOr("sizeName");
    out.fileName = decrypt(attachment, "fileName");
    auto attachmentKey = attachment.text("key");
    // The attachment's own key is unwrapped with the item's key and kept as Base64, the form
    // downloadAttachment reads it back from. Without one, the download falls back to the item's
    // key.
    if (attachmentKey && !attachmentKey->empty())
      out.key = toBase64(decryptBytes(std::string_view(*attachmentKey), key));
  });
}

// The parsed elements point into the parser, which ends with this call, so decrypt has to return a
// value that owns its data. The argument true lets simdjson copy the text into a buffer with the
// padding it needs past the end.
template <class Decrypt>
auto withParsedRecord(std::string_view json, Decrypt decrypt) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  // Text that is not JSON is treated like a record that is not an object: marked, never thrown.
  if (parser.parse(json.data(), json.size(), true).get(root) != simdjson::SUCCESS) {
    // The literal null parses without fail, so the unchecked access is sound. As it is not an
    // object, the isObject check in the record functions then throws inside their try block.
    root = parser.parse(std::string_view("null")).value_unsafe();
  }
  return decrypt(WireObject(root));
}

}  // namespace

CipherView decryptCipherRecord(const WireObject& record, const KeyRing& ring) {
  // Done outside the try block, because the handler needs the id for the log and the view it marks
  // should still have its folder, dates and type.
  CipherView view = plainCipherFields(record);
  try {
    if (!record.isObject()) throw std::invalid_argument("Not a record");
    decryptCipherFields(record, ring, view);
  } catch (const std::exception& error) {
    writeDiagnostic("Failed to decrypt cipher", view.id, error.what());
    // Replaces the name even if that was decrypted, for example when only an attachment's name
    // failed. The flag tells such an item from one that really bears this name.
    view.name = std::string(kCannotDecryptName);
    view.decryptionFailed = true;
  }
  return view;
}

// Folders take the user's key directly, with no key ring. A folder that fails keeps its id, so
// items that refer to it still find it; there is no flag, only the name shows the failure.
FolderView decryptFolderRecord(const WireObject& record, const SymmetricKey& userKey) {
  FolderView folder{record.textOr("id"), {}, record.textOr("revisionDate")};
  try {
    if (!record.isObject()) throw std::invalid_argument("Not a record");
    folder.name = decryptOptional(record.text("name"), userKey);
  } catch (const std::exception& error) {
    writeDiagnostic("Failed to decrypt folder", folder.id, error.what());
    folder.name = std::string(kCannotDecryptName);
  }
  return folder;
}

CollectionView decryptCollectionRecord(const WireObject& record, const KeyRing& ring) {
  CollectionView collection;
  collection.id = record.textOr("id");
  collection.organizationId = record.textOr("organizationId");
  collection.readOnly = record.flag("readOnly", false);
  collection.hidePasswords = record.flag("hidePasswords", false);
  collection.manage = record.flag("manage", false);
  try {
    if (!record.isObject()) throw std::invalid_argument("Not a record");
    // The key is looked up inside the try block too, so a failure to find the organization's key
    // marks the collection just like a name that cannot be decrypted.
    collection.name = decryptOptional(record.text("name"), keyForOrganization(ring, record.text("organizationId")));
  } catch (const std::exception& error) {
    writeDiagnostic("Failed to decrypt collection", collection.id, error.what());
    collection.name = std::string(kCannotDecryptName);
  }
  return collection;
}

// Needs no key, as the name is taken as plain text. A missing enabled member counts as not
// enabled, and a missing or oversized type becomes 2.
OrganizationView organizationFromProfile(const WireObject& entry) {
  return {entry.textOr("id"), entry.textOr("name"), entry.flag("enabled", false),
          static_cast<OrganizationUserType>(smallInteger(entry, "type").value_or(2))};
}

CipherView decryptCipher(std::string_view recordJson, const KeyRing& ring) {
  // The lambda may capture by reference because it runs before withParsedRecord returns.
  return withParsedRecord(recordJson, [&](const WireObject& record) { return decryptCipherRecord(record, ring); });
}

FolderView decryptFolder(std::string_view recordJson, const SymmetricKey& userKey) {
  return withParsedRecord(recordJson, [&](const WireObject& record) { return decryptFolderRecord(record, userKey); });
}

CollectionView decryptCollection(std::string_view recordJson, const KeyRing& ring) {
  return withParsedRecord(recordJson, [&](const WireObject& record) { return decryptCollectionRecord(record, ring); });
}

}  // namespace zandrel
