/*
 * Converts sends between their three shapes: the page's form, the encrypted body for the server
 * and the decrypted view. Both directions hang on the key material: encryption derives the send
 * key from it and wraps it under the user key, and decryption unwraps it first and derives the
 * same key again. It also salts the password hash and ends up in the link. Encrypting and reading
 * a form throw on bad input, while decrypting a record reports failure through a placeholder name.
 */
#include "sends/send_crypto.h"

#include <exception>
#include <stdexcept>

#include "api/wire_constants.h"
#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/kdf.h"
#include "crypto/random.h"
#include "platform/diagnostic_log.h"
#include "platform/page_json.h"
#include "sends/send_record.h"

namespace zandrel {

namespace {

// Applies to new sends only; key material that comes with a form is used at its own length.
constexpr std::size_t kKeyMaterialLength = 16;
// A recipient has to hash with the same count, or the result will not match the one stored with
// the send.
constexpr std::uint32_t kPasswordIterations = 100000;

// Gives a view into the caller's characters without copying them, so it must not outlive them.
ByteView asBytes(const auto& chars) { return {reinterpret_cast<const std::uint8_t*>(chars.data()), chars.size()}; }

// Fills `send` field by field and throws at the first failure, so what was decrypted before stays.
// The key material comes first: a send with a damaged name still has a working link.
void decryptSendFields(const WireObject& record, const SymmetricKey& userKey, SendView& send) {
  Bytes keyMaterial = decryptBytes(std::string_view(record.textOr("key")), userKey);
  send.keyMaterial = toBase64(keyMaterial);
  const SymmetricKey sendKey = deriveSendKey(keyMaterial);
  send.name = decryptOptional(record.text("name"), sendKey);
  send.notes = decryptOptional(record.text("notes"), sendKey);
  // A body is taken only if it is present and fits the type, so at most one of `text` and `file`
  // is set.
  if (auto text = record.object("text"); text && send.type == SendType::Text) {
    std::string plaintext = decryptOptional(text->text("text"), sendKey);
    send.text = SendTextView{std::move(plaintext), text->flag("hidden", false)};
  }
  if (auto file = record.object("file"); file && send.type == SendType::File) {
    std::string fileName = decryptOptional(file->text("fileName"), sendKey);
    send.file =
        SendFileView{file->textOr("id"), std::move(fileName), file->textOrNumber("size"), file->textOr("sizeName")};
  }
}

}  // namespace

SymmetricKey deriveSendKey(ByteView keyMaterial) {
  // Salt, info text and the 64-byte length are all part of the key: a change to any of them would
  // leave existing sends unreadable.
  return SymmetricKey(hkdf(keyMaterial, asBytes(wire::SEND_KEY_SALT), asBytes(std::string_view("send")), 64));
}

// The unencrypted fields are read outside the try, so a send that cannot be decrypted keeps its
// id, dates and counts and can still be listed or deleted.
SendView decryptSendRecord(const WireObject& record, const SymmetricKey& userKey) {
  SendView send;
  send.id = record.textOr("id");
  send.accessId = record.textOr("accessId");
  send.type = static_cast<SendType>(record.integer("type").value_or(0));
  send.maxAccessCount = record.integer("maxAccessCount");
  send.accessCount = record.integer("accessCount").value_or(0);
  send.disabled = record.flag("disabled", false);
  send.hideEmail = record.flag("hideEmail", false);
  send.revisionDate = record.textOr("revisionDate");
  send.expirationDate = record.text("expirationDate");
  send.deletionDate = record.textOr("deletionDate");
  // Only the presence of a hash counts; null, missing and empty all mean no password.
  send.hasPassword = !record.textOr("password").empty();
  try {
    // The reads above fall back to defaults on a non-object; throwing here sends that case down
    // the placeholder path.
    if (!record.isObject()) throw std::invalid_argument("Not a record");
    decryptSendFields(record, userKey, send);
  } catch (const std::exception& error) {
    writeDiagnostic("Failed to decrypt send", send.id, error.what());
    send.name = std::string(kCannotDecryptName);
  }
  return send;
}

SendView decryptSend(std::string_view recordJson, const SymmetricKey& userKey) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  // `true` lets simdjson copy the input into a padded buffer, as a string_view promises no
  // padding. The elements point into the parser, so it has to live until the record is read.
  if (parser.parse(recordJson.data(), recordJson.size(), true).get(root) != simdjson::SUCCESS) {
    // Text that does not parse is treated as null, which decryptSendRecord reports as not a
    // record.
    root = parser.parse(std::string_view("null")).value_unsafe();
  }
  return decryptSendRecord(WireObject(root), userKey);
}

EncryptedSend encryptSend(const SendForm& form, const SymmetricKey& userKey) {
  // The form's key material alone decides between keeping and drawing a key; the id plays no part.
  Bytes keyMaterial = form.keyMaterial ? fromBase64(*form.keyMaterial) : randomBytes(kKeyMaterialLength);
  SymmetricKey sendKey = deriveSendKey(keyMaterial);
  auto orNull = [](std::optional<std::string> value) {
    return value ? nlohmann::ordered_json(std::move(*value)) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json password = nullptr;
  if (!form.password.empty()) {
    // The salt is the raw key material, not its base64 text. The 32-byte hash becomes 44
    // characters.
    password = toBase64(pbkdf2Sha256(asBytes(form.password), keyMaterial, kPasswordIterations, 32));
  }
  nlohmann::ordered_json text = nullptr;
  if (form.type == SendType::Text)
    text = {{"text", orNull(encryptOptional(form.text, sendKey))}, {"hidden", form.hidden}};
  nlohmann::ordered_json file = nullptr;
  if (form.type == SendType::File && form.fileName && !form.fileName->empty()) {
    file = {{"fileName", encryptText(*form.fileName, sendKey)}};
  }
  // Every member is written, with null where there is no value, and ordered_json keeps them in
  // this order. The key material is wrapped under the user key; the other encrypted members use
  // the send key.
  nlohmann::ordered_json body = {
      {"type", static_cast<int>(form.type)},
      {"name", encryptText(form.name, sendKey)},
      {"notes", orNull(encryptOptional(form.notes, sendKey))},
      {"key", encryptBytes(keyMaterial, userKey).toString()},
      {"maxAccessCount", form.maxAccessCount ? nlohmann::ordered_json(*form.maxAccessCount) : nullptr},
      {"expirationDate", orNull(form.expirationDate)},
      {"deletionDate", form.deletionDate},
      {"disabled", form.disabled},
      {"hideEmail", form.hideEmail},
      {"password", std::move(password)},
      {"text", std::move(text)},
      {"file", std::move(file)},
  };
  // The moves come last because the body above still needed both. The send key goes along for
  // encrypting the file's contents.
  return {std::move(body), std::move(sendKey), std::move(keyMaterial)};
}

// Trailing slashes of the base are dropped so that the path does not start with two. The key part
// is re-encoded because standard base64 may hold '/', which would split the link in the wrong
// place.
std::string sendLink(std::string_view baseUrl, const SendView& send) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
  std::string keyPart;
  try {
    keyPart = toBase64Url(fromBase64(send.keyMaterial));
  } catch (const std::exception&) {
    // A send whose key could not be decrypted has no key part.
  }
  return std::string(baseUrl) + "/#/send/" + send.accessId + "/" + keyPart;
}

SendForm sendFormFromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("A send must be a JSON object");
  const PageObject object(json);
  SendForm form;
  // Stays optional because its absence is what makes saveSend create a send instead of updating
  // one.
  form.id = object.optionalText("id");
  form.type = static_cast<SendType>(object.integer("type").value_or(0));
  form.name = object.text("name");
  form.notes = object.text("notes");
  form.text = object.text("text");
  form.hidden = object.flag("hidden", false);
  form.fileName = object.optionalText("fileName");
  form.deletionDate = object.text("deletionDate");
  form.expirationDate = object.optionalText("expirationDate");
  form.maxAccessCount = object.integer("maxAccessCount");
  if (auto found = json.find("password"); found != json.end() && found->is_string()) {
    // Taken by reference and copied straight into the SecureString, so no further plain
    // std::string of the password is made. A value that is not a string leaves it empty.
    const auto& password = found->get_ref<const std::string&>();
    form.password.assign(password.begin(), password.end());
  }
  form.disabled = object.flag("disabled", false);
  form.hideEmail = object.flag("hideEmail", false);
  form.keyMaterial = object.optionalText("keyMaterial");
  return form;
}

}  // namespace zandrel
