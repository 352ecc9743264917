/*
 * Builds the JSON request bodies for items and folders out of decrypted views. encryptCipher picks
 * one key for the whole item, wraps it in a FieldEncryptor and hands that to a helper per
 * sub-record, so a single body never mixes keys. The helpers decide field by field what is
 * encrypted and what goes in clear: types, dates, ids and match rules stay readable, while texts
 * do not. ordered_json keeps members in insertion order, so the order of the initialisers below is
 * the order on the wire.
 */
#include "vault/cipher_encryption.h"

#include "crypto/digest.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "generators/unicode_text.h"
#include "vault/key_choice.h"

namespace zandrel {

using nlohmann::ordered_json;

namespace {

// Holds a reference to the key, not a copy, so the key must outlive the encryptor. encryptCipher
// meets this by keeping both as locals, with the key declared first.
class FieldEncryptor {
 public:
  explicit FieldEncryptor(const SymmetricKey& key) : key_(key) {}

  // Encrypts even an empty text, for members that must hold a string: an item with no name still
  // sends an encrypted "".
  ordered_json always(std::string_view text) const { return encryptText(text, key_); }
  // A blank travels as null.
  ordered_json orNull(std::string_view text) const {
    // Both branches are spelled as ordered_json because the conditional operator needs one common
    // type.
    return text.empty() ? ordered_json(nullptr) : ordered_json(encryptText(text, key_));
  }
  // For callers that encrypt raw bytes rather than text, as encryptAttachments does.
  const SymmetricKey& key() const { return key_; }

 private:
  const SymmetricKey& key_;
};

// Writes the value in clear, and only a missing one becomes null: an optional holding "" is sent
// as "", unlike with orNull.
template <class T>
ordered_json optionalJson(const std::optional<T>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json encryptUris(const std::vector<LoginUriView>& uris, const FieldEncryptor& encrypt) {
  ordered_json list = ordered_json::array();
  for (const auto& entry : uris) {
    // Trimming serves only this test; what gets encrypted is the untrimmed entry.uri.
    if (trimWhiteSpace(entry.uri).empty()) continue;
    // The checksum lets other clients detect a website changed behind their back; it covers the
    // text exactly as stored, untrimmed.
    std::string checksum = toBase64(sha256(utf8Encode(entry.uri)));
    list.push_back({{"uri", encrypt.always(entry.uri)},
                    {"uriChecksum", encrypt.always(checksum)},
                    {"match", entry.match ? ordered_json(static_cast<int>(*entry.match)) : ordered_json(nullptr)}});
  }
  // Tests the built list, not the input: two websites "" and " \t" are both skipped above, so the
  // result is null and not [].
  return list.empty() ? ordered_json(nullptr) : list;
}

ordered_json encryptLogin(const LoginView& login, const FieldEncryptor& encrypt) {
  return {{"username", encrypt.orNull(login.username)},
          {"password", encrypt.orNull(login.password)},
          {"totp", encrypt.orNull(login.totp)},
          {"passwordRevisionDate", optionalJson(login.passwordRevisionDate)},
          {"uris", encryptUris(login.uris, encrypt)}};
}

ordered_json encryptCard(const CardView& card, const FieldEncryptor& encrypt) {
  return {{"cardholderName", encrypt.orNull(card.cardholderName)},
          {"brand", encrypt.orNull(card.brand)},
          {"number", encrypt.orNull(card.number)},
          {"expMonth", encrypt.orNull(card.expMonth)},
          {"expYear", encrypt.orNull(card.expYear)},
          {"code", encrypt.orNull(card.code)}};
}

// Member names go in clear and each entry keeps its member, blank ones with null, so the object
// has as many members as there are distinct entry names.
ordered_json encryptIdentity(const IdentityView& identity, const FieldEncryptor& encrypt) {
  ordered_json json = ordered_json::object();
  for (const auto& [key, value] : identity.entries) json[key] = encrypt.orNull(value);
  return json;
}

ordered_json encryptSshKey(const SshKeyView& sshKey, const FieldEncryptor& encrypt) {
  return {{"privateKey", encrypt.orNull(sshKey.privateKey)},
          {"publicKey", encrypt.orNull(sshKey.publicKey)},
          {"keyFingerprint", encrypt.orNull(sshKey.keyFingerprint)}};
}

ordered_json encryptFields(const std::vector<FieldView>& fields, const FieldEncryptor& encrypt) {
  if (fields.empty()) return nullptr;
  ordered_json list = ordered_json::array();
  for (const auto& field : fields) {
    list.push_back({{"name", encrypt.orNull(field.name)},
                    {"value", encrypt.orNull(field.value)},
                    {"type", static_cast<int>(field.type)},
                    {"linkedId", optionalJson(field.linkedId)}});
  }
  return list;
}

// Old passwords use always, so a blank one stays an encrypted text; the date goes in clear.
ordered_json encryptHistory(const std::vector<PasswordHistoryView>& history, const FieldEncryptor& encrypt) {
  if (history.empty()) return nullptr;
  ordered_json list = ordered_json::array();
  for (const auto& entry : history) {
    list.push_back({{"password", encrypt.always(entry.password)}, {"lastUsedDate", entry.lastUsedDate}});
  }
  return list;
}

// Re-wrapping names and keys is what lets attachments follow an item into another key.
ordered_json encryptAttachments(const std::vector<AttachmentView>& attachments, const FieldEncryptor& encrypt) {
  // An object keyed by attachment id, not an array; a repeated id would overwrite the earlier
  // entry.
  ordered_json map = ordered_json::object();
  for (const auto& attachment : attachments) {
    ordered_json key = nullptr;
    // The view holds the attachment's own key as base64 of the raw bytes. They are decoded first
    // so that the bytes themselves, not their base64 text, are encrypted under the item's key. An
    // attachment without a key keeps null.
    if (attachment.key) key = encryptBytes(fromBase64(*attachment.key), encrypt.key()).toString();
    map[attachment.id] = {{"fileName", encrypt.always(attachment.fileName)}, {"key", std::move(key)}};
  }
  return map;
}

// The item's type decides whether a sub-record is sent, not whether the view has one. A stray
// sub-record of another type gives null, and a missing one of the right type is replaced by a
// default T, so the server still gets an object.
template <class T, class Encrypt>
ordered_json subRecord(bool ofThisType, const std::optional<T>& value, Encrypt encrypt) {
  if (!ofThisType) return nullptr;
  return encrypt(value.value_or(T{}));
}

}  // namespace

ordered_json encryptCipher(const CipherView& view, const KeyRing& ring) {
  // Chosen before anything is encrypted, so a missing organisation key throws with no partial body
  // built.
  const SymmetricKey key = cipherKey(ring, view);
  const FieldEncryptor encrypt(key);
  const auto is = [&](CipherType type) { return view.type == type; };
  // A folderId of "" is sent as null, the same as none. The "key" member passes on view.key as it
  // stands, already encrypted, and is not encrypted again.
  ordered_json body = {
      {"type", static_cast<int>(view.type)},
      {"organizationId", optionalJson(view.organizationId)},
      {"folderId", view.folderId && !view.folderId->empty() ? ordered_json(*view.folderId) : ordered_json(nullptr)},
      {"favorite", view.favorite},
      {"reprompt", static_cast<int>(view.reprompt)},
      {"key", optionalJson(view.key)},
      {"name", encrypt.always(view.name)},
      {"notes", encrypt.orNull(view.notes)},
      {"login",
       subRecord(is(CipherType::Login), view.login, [&](const LoginView& v) { return encryptLogin(v, encrypt); })},
      {"card", subRecord(is(CipherType::Card), view.card, [&](const CardView& v) { return encryptCard(v, encrypt); })},
      {"identity", subRecord(is(CipherType::Identity), view.identity,
                             [&](const IdentityView& v) { return encryptIdentity(v, encrypt); })},
      {"secureNote", is(CipherType::SecureNote) ? ordered_json{{"type", 0}} : ordered_json(nullptr)},
      {"sshKey",
       subRecord(is(CipherType::SshKey), view.sshKey, [&](const SshKeyView& v) { return encryptSshKey(v, encrypt); })},
      {"lastKnownRevisionDate", view.revisionDate.empty() ? ordered_json(nullptr) : ordered_json(view.revisionDate)},
      {"fields", encryptFields(view.fields, encrypt)},
      {"passwordHistory", encryptHistory(view.passwordHistory, encrypt)},
  };
  // Without attachments the member is left out altogether, where the other empty lists are sent as
  // null.
  if (!view.attachments.empty()) body["attachments2"] = encryptAttachments(view.attachments, encrypt);
  return body;
}

ordered_json encryptFolder(std::string_view name, const SymmetricKey& userKey) {
  return {{"name", encryptText(name, userKey)}};
}

}  // namespace zandrel
