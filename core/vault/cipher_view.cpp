/*
 * Creates item views and converts them to and from plain JSON in decrypted form, with no
 * encryption on the way. newCipherView gives a blank item with the sub-record its type needs.
 * toJson writes a view out, and cipherViewFromJson reads one back by starting from a blank item
 * and then replacing its members. The two conversions must name the same members, since one that
 * only a single side knows is lost on a round trip. Enums travel as their integer values in both
 * directions.
 */
#include "vault/cipher_view.h"

#include <stdexcept>

#include "platform/page_json.h"

namespace zandrel {

using nlohmann::ordered_json;

// Creates an entry for each known field name, in the order of kIdentityFieldNames, all blank. Code
// that walks the entries therefore meets the unfilled fields as well.
IdentityView IdentityView::empty() {
  IdentityView identity;
  for (std::string_view key : kIdentityFieldNames) identity.entries.emplace_back(std::string(key), std::string());
  return identity;
}

// A missing name and a blank value both give an empty view, so callers cannot tell them apart. The
// view points into the entry and is valid only until that entry or the list changes.
std::string_view IdentityView::get(std::string_view key) const {
  for (const auto& [name, value] : entries) {
    if (name == key) return value;
  }
  return {};
}

// Changes a known entry in place, so the order of entries stays as it was; only an unknown name is
// added, at the end.
void IdentityView::set(std::string_view key, std::string value) {
  for (auto& [name, current] : entries) {
    if (name == key) {
      current = std::move(value);
      return;
    }
  }
  entries.emplace_back(std::string(key), std::move(value));
}

// Fills just the sub-record that belongs to the type and leaves the others empty. A type outside
// the enum matches no case and gets none at all.
CipherView newCipherView(CipherType type, std::optional<std::string> folderId) {
  CipherView view;
  view.folderId = std::move(folderId);
  view.type = type;
  view.organizationUseTotp = false;
  switch (type) {
    case CipherType::Login:
      // A new login starts with one blank website. It does not reach the server if left blank,
      // because encryptUris skips blank ones.
      view.login.emplace().uris.push_back(LoginUriView{});
      break;
    case CipherType::Card:
      view.card.emplace();
      break;
    case CipherType::Identity:
      view.identity = IdentityView::empty();
      break;
    case CipherType::SecureNote:
      view.secureNote.emplace();
      break;
    case CipherType::SshKey:
      view.sshKey.emplace();
      break;
  }
  return view;
}

namespace {

// Only a missing value becomes null; an optional that holds "" stays "", so the difference
// survives in the JSON.
template <class T>
ordered_json optionalJson(const std::optional<T>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

template <class Enum>
ordered_json optionalEnumJson(const std::optional<Enum>& value) {
  return value ? ordered_json(static_cast<int>(*value)) : ordered_json(nullptr);
}

ordered_json loginJson(const LoginView& login) {
  ordered_json uris = ordered_json::array();
  // nlohmann's brace lists turn into an object when each element is a pair starting with a string,
  // which is what makes this an object and not nested arrays.
  for (const auto& uri : login.uris) uris.push_back({{"uri", uri.uri}, {"match", optionalEnumJson(uri.match)}});
  return {{"username", login.username}, {"password", login.password},
          {"totp", login.totp},         {"passwordRevisionDate", optionalJson(login.passwordRevisionDate)},
          {"uris", std::move(uris)},    {"hasPasskey", login.hasPasskey}};
}

ordered_json cardJson(const CardView& card) {
  return {{"cardholderName", card.cardholderName},
          {"brand", card.brand},
          {"number", card.number},
          {"expMonth", card.expMonth},
          {"expYear", card.expYear},
          {"code", card.code}};
}

// Entries are written in their stored order, and a name that occurs twice would end up as one
// member holding the later value.
ordered_json identityJson(const IdentityView& identity) {
  ordered_json json = ordered_json::object();
  for (const auto& [key, value] : identity.entries) json[key] = value;
  return json;
}

ordered_json sshKeyJson(const SshKeyView& sshKey) {
  return {
      {"privateKey", sshKey.privateKey}, {"publicKey", sshKey.publicKey}, {"keyFingerprint", sshKey.keyFingerprint}};
}

// Follows what the view holds, whatever its type. The helper of the same name in the encryption
// code goes by the type instead.
template <class T, class Convert>
ordered_json subRecord(const std::optional<T>& value, Convert convert) {
  return value ? convert(*value) : ordered_json(nullptr);
}

}  // namespace

// Lists are written as arrays even when empty, while missing sub-records and optional texts become
// null. Blank texts stay "", unlike in the request body, where most of them turn into null.
ordered_json toJson(const CipherView& view) {
  ordered_json fields = ordered_json::array();
  for (const auto& field : view.fields) {
    fields.push_back({{"name", field.name},
                      {"value", field.value},
                      {"type", static_cast<int>(field.type)},
                      {"linkedId", optionalJson(field.linkedId)}});
  }
  ordered_json history = ordered_json::array();
  for (const auto& entry : view.passwordHistory) {
    history.push_back({{"password", entry.password}, {"lastUsedDate", entry.lastUsedDate}});
  }
  ordered_json attachments = ordered_json::array();
  for (const auto& attachment : view.attachments) {
    attachments.push_back({{"id", attachment.id},
                           {"url", attachment.url},
                           {"fileName", attachment.fileName},
                           {"key", optionalJson(attachment.key)},
                           {"size", attachment.size},
                           {"sizeName", attachment.sizeName}});
  }
  // The three lists built above are moved in here and must not be used afterwards.
  ordered_json json = {
      {"id", view.id},
      {"organizationId", optionalJson(view.organizationId)},
      {"folderId", optionalJson(view.folderId)},
      {"type", static_cast<int>(view.type)},
      {"name", view.name},
      {"notes", view.notes},
      {"favorite", view.favorite},
      {"edit", view.edit},
      {"viewPassword", view.viewPassword},
      {"organizationUseTotp", view.organizationUseTotp},
      {"reprompt", static_cast<int>(view.reprompt)},
      {"login", subRecord(view.login, loginJson)},
      {"card", subRecord(view.card, cardJson)},
      {"identity", subRecord(view.identity, identityJson)},
      {"secureNote", subRecord(view.secureNote,
                               [](const SecureNoteView& note) {
                                 return ordered_json{{"type", note.type}};
                               })},
      {"sshKey", subRecord(view.sshKey, sshKeyJson)},
      {"fields", std::move(fields)},
      {"passwordHistory", std::move(history)},
      {"attachments", std::move(attachments)},
      {"collectionIds", view.collectionIds},
      {"creationDate", view.creationDate},
      {"revisionDate", view.revisionDate},
      {"deletedDate", optionalJson(view.deletedDate)},
      {"key", optionalJson(view.key)},
  };
  // Written only for a failed item, so ordinary items do not carry the member. The reader passes
  // false as its default.
  if (view.decryptionFailed) json["decryptionFailed"] = true;
  return json;
}

namespace {

LoginView loginFromJson(const PageObject& json) {
  LoginView login;
  login.username = json.text("username");
  login.password = json.text("password");
  login.totp = json.text("totp");
  login.passwordRevisionDate = json.optionalText("passwordRevisionDate");
  json.forEachObject("uris", [&](const PageObject& uri) {
    // The match rule is optional: without an integer here the website keeps no rule of its own,
    // which is not the same as rule 0.
    auto match = uri.integer("match");
    login.uris.push_back({uri.text("uri"), match ? std::optional(static_cast<UriMatchType>(*match)) : std::nullopt});
  });
  login.hasPasskey = json.flag("hasPasskey", false);
  return login;
}

CardView cardFromJson(const PageObject& json) {
  return {json.text("cardholderName"), json.text("brand"),   json.text("number"),
          json.text("expMonth"),       json.text("expYear"), json.text("code")};
}

// Takes the names from the JSON itself, not from kIdentityFieldNames, so unknown names are kept
// and absent ones get no entry. A value that is not a string, such as null or a number, becomes
// blank, but its name stays.
IdentityView identityFromJson(const PageObject& json) {
  IdentityView identity;
  for (const auto& [key, value] : json.json().items()) {
    identity.entries.emplace_back(key, value.is_string() ? value.get<std::string>() : std::string());
  }
  return identity;
}

// The values are given by position, so their order here must match the member order of SshKeyView;
// three texts swapped by mistake would still compile. The same holds for cardFromJson.
SshKeyView sshKeyFromJson(const PageObject& json) {
  return {json.text("privateKey"), json.text("publicKey"), json.text("keyFingerprint")};
}

}  // namespace

CipherView cipherViewFromJson(const nlohmann::json& json) {
  // Tested before PageObject wraps the value, so an array, a text or null ends in this exception
  // and not in an item full of defaults.
  if (!json.is_object()) throw std::invalid_argument("An item must be a JSON object");
  const PageObject item(json);
  // An item without a type is read as a login, whose value is 1. The number is cast as it comes,
  // so one outside the enum is carried along unchanged.
  CipherView view = newCipherView(static_cast<CipherType>(item.integer("type").value_or(1)));
  view.id = item.text("id");
  view.organizationId = item.optionalText("organizationId");
  view.folderId = item.optionalText("folderId");
  view.name = item.text("name");
  view.notes = item.text("notes");
  view.favorite = item.flag("favorite", false);
  // The defaults differ on purpose of use: edit and viewPassword are given true, while favorite
  // and organizationUseTotp are given false.
  view.edit = item.flag("edit", true);
  view.viewPassword = item.flag("viewPassword", true);
  view.organizationUseTotp = item.flag("organizationUseTotp", false);
  view.reprompt = static_cast<CipherRepromptType>(item.integer("reprompt").value_or(0));
  // From here the sub-records are assigned from the JSON, replacing the one newCipherView made.
  // Its blank starting website therefore does not mix with the websites read in.
  view.login = item.mapObject("login", loginFromJson);
  view.card = item.mapObject("card", cardFromJson);
  view.identity = item.mapObject("identity", identityFromJson);
  view.secureNote = item.mapObject("secureNote", [](const PageObject& note) {
    return SecureNoteView{static_cast<int>(note.integer("type").value_or(0))};
  });
  view.sshKey = item.mapObject("sshKey", sshKeyFromJson);
  // The lists of a new view are empty, so appending keeps exactly the entries read, in their
  // order.
  item.forEachObject("fields", [&](const PageObject& field) {
    view.fields.push_back({field.text("name"), field.text("value"),
                           static_cast<FieldType>(field.integer("type").value_or(0)), field.smallInteger("linkedId")});
  });
  item.forEachObject("passwordHistory", [&](const PageObject& entry) {
    view.passwordHistory.push_back({entry.text("password"), entry.text("lastUsedDate")});
  });
  item.forEachObject("attachments", [&](const PageObject& attachment) {
    view.attachments.push_back({attachment.text("id"), attachment.text("url"), attachment.text("fileName"),
                                attachment.optionalText("key"), attachment.text("size"), attachment.text("sizeName")});
  });
  item.forEachText("collectionIds", [&](std::string id) { view.collectionIds.push_back(std::move(id)); });
  view.creationDate = item.text("creationDate");
  view.revisionDate = item.text("revisionDate");
  view.deletedDate = item.optionalText("deletedDate");
  // The item's key is carried as the encrypted text it already is. It has to survive the round
  // trip, because encryptCipher sends it back as it stands.
  view.key = item.optionalText("key");
  view.decryptionFailed = item.flag("decryptionFailed", false);
  return view;
}

}  // namespace zandrel
