/*
 * Turns an item into the JSON the form edits and lays the edited JSON back over the stored item.
 * `itemFormJson` removes or nulls what the page may not have; `applyItemForm` starts from a copy
 * of the base, so whatever it does not write survives. The two must change together: a member
 * dropped on the way out must not be overwritten on the way back. The remaining functions judge
 * the result, one for problems that prevent saving and one for a change of collections.
 */
#include "vault/item_form.h"

#include <array>
#include <set>
#include <stdexcept>

#include "generators/unicode_text.h"
#include "platform/page_json.h"

namespace zandrel {

using nlohmann::ordered_json;

namespace {

// What the page never edits stays out of the form: it is kept from the stored item on saving.
constexpr std::array<const char*, 7> kKeptMembers = {
    "organizationUseTotp", "passwordHistory", "attachments", "creationDate", "deletedDate", "key", "decryptionFailed"};

// Only the identity keys the form shows; keys a newer client wrote stay in the core.
ordered_json identityFormJson(const IdentityView& identity) {
  ordered_json json = ordered_json::object();
  // A key the identity lacks reads as empty, so the form gets the full set of names in display
  // order.
  for (std::string_view key : kIdentityFieldNames) json[std::string(key)] = identity.get(key);
  return json;
}

// A withheld value travels as null, so the page cannot tell an empty secret from a hidden one,
// and names the stored field it came from, so saving can put it back.
void withholdHiddenValues(ordered_json& fields, const std::vector<FieldView>& stored) {
  // One index addresses both lists, so `fields` must hold one entry per stored field in the same
  // order.
  for (std::size_t index = 0; index < stored.size(); ++index) {
    if (stored[index].type != FieldType::Hidden) continue;
    fields[index]["value"] = nullptr;
    fields[index]["source"] = index;
  }
}

std::optional<std::string> nonEmptyText(const PageObject& object, std::string_view key) {
  auto text = object.optionalText(key);
  if (text && text->empty()) return std::nullopt;
  return text;
}

void applyLogin(LoginView& login, const PageObject& form, bool passwordShown) {
  login.username = form.text("username");
  // When the password was withheld the page has only null to send back, so the stored one is left
  // alone.
  if (passwordShown) login.password = form.text("password");
  login.totp = form.text("totp");
  // The list is rebuilt rather than merged, so a website removed in the form is gone after saving.
  // `hasPasskey` and `passwordRevisionDate` are not written and stay as stored.
  login.uris.clear();
  form.forEachObject("uris", [&](const PageObject& uri) {
    const auto match = uri.smallInteger("match");
    // A number outside 0 to `Never` becomes no match setting instead of an invalid enum value. An
    // enumerator added after `Never` would be dropped until this bound moves.
    const bool known = match && *match >= 0 && *match <= static_cast<int>(UriMatchType::Never);
    login.uris.push_back({uri.text("uri"), known ? std::optional(static_cast<UriMatchType>(*match)) : std::nullopt});
  });
}

void applyCard(CardView& card, const PageObject& form) {
  // The values are matched to members by position. All are strings, so reordering `CardView` would
  // mix them up without a compile error; the same goes for `SshKeyView` below.
  card = {form.text("cardholderName"), form.text("brand"),   form.text("number"),
          form.text("expMonth"),       form.text("expYear"), form.text("code")};
}

// Only the keys the form shows are written; any others stay as stored.
void applyIdentity(IdentityView& identity, const PageObject& form) {
  for (std::string_view key : kIdentityFieldNames) {
    if (auto value = form.optionalText(key)) identity.set(key, std::move(*value));
  }
}

void applySshKey(SshKeyView& sshKey, const PageObject& form) {
  sshKey = {form.text("privateKey"), form.text("publicKey"), form.text("keyFingerprint")};
}

FieldType fieldTypeOf(const PageObject& field) {
  const auto type = field.smallInteger("type").value_or(0);
  return type >= 0 && type <= static_cast<int>(FieldType::Linked) ? static_cast<FieldType>(type) : FieldType::Text;
}

// A value the page never had keeps the stored one, but only while the field is still hidden: a
// withheld value must not become readable by a change of type.
std::string fieldValue(const PageObject& field, FieldType type, const std::vector<FieldView>& stored) {
  // Text from the page wins, even when empty, so a user can clear a hidden field whose value was
  // shown.
  if (auto value = field.optionalText("value")) return *value;
  const auto source = field.smallInteger("source");
  // With stored fields pin (hidden, "1234") and note (plain), source 0 brings back "1234" wherever
  // the entry now stands in the form, while source 1 or 5 gives an empty value. The sign is tested
  // before the cast, which would turn a negative number into a huge index.
  if (type != FieldType::Hidden || !source || *source < 0 || static_cast<std::size_t>(*source) >= stored.size())
    return {};
  const FieldView& original = stored[static_cast<std::size_t>(*source)];
  return original.type == FieldType::Hidden ? original.value : std::string();
}

std::vector<FieldView> fieldsFromForm(const PageObject& form, const std::vector<FieldView>& stored) {
  std::vector<FieldView> fields;
  form.forEachObject("fields", [&](const PageObject& field) {
    const FieldType type = fieldTypeOf(field);
    const auto linkedId = type == FieldType::Linked ? field.smallInteger("linkedId") : std::nullopt;
    fields.push_back({field.text("name"), fieldValue(field, type, stored), type, linkedId});
  });
  return fields;
}

// Creates the sub-record even when the form has no object under `key`, so an item has the record
// of its type after this call. `apply` edits the record in place, keeping what it does not write.
template <class T, class Apply>
void applySubRecord(std::optional<T>& record, const PageObject& form, std::string_view key, Apply apply) {
  if (!record) record.emplace();
  form.mapObject(key, [&](const PageObject& sub) {
    apply(*record, sub);
    return true;
  });
}

void applyTypeRecord(CipherView& item, const PageObject& form) {
  switch (item.type) {
    case CipherType::Login:
      applySubRecord(item.login, form, "login",
                     [&](LoginView& login, const PageObject& sub) { applyLogin(login, sub, item.viewPassword); });
      break;
    case CipherType::Card:
      applySubRecord(item.card, form, "card", applyCard);
      break;
    case CipherType::Identity:
      // Must come before `applySubRecord`, whose own default would be an identity without any
      // entries.
      if (!item.identity) item.identity = IdentityView::empty();
      applySubRecord(item.identity, form, "identity", applyIdentity);
      break;
    case CipherType::SshKey:
      applySubRecord(item.sshKey, form, "sshKey", applySshKey);
      break;
    // The form edits nothing in the note record, so it stays as the base has it.
    case CipherType::SecureNote:
      break;
  }
}

}  // namespace

ordered_json itemFormJson(const CipherView& item) {
  ordered_json json = toJson(item);
  for (const char* member : kKeptMembers) json.erase(member);
  if (item.login) json["login"].erase("passwordRevisionDate");
  // Replaces what `toJson` wrote, which holds every stored key, including those the form does not
  // show.
  if (item.identity) json["identity"] = identityFormJson(*item.identity);
  if (!item.viewPassword) {
    if (item.login) json["login"]["password"] = nullptr;
    withholdHiddenValues(json["fields"], item.fields);
  }
  return json;
}

CipherView applyItemForm(const CipherView& base, const nlohmann::json& form) {
  if (!form.is_object()) throw std::invalid_argument("An item must be a JSON object");
  const PageObject page(form);
  CipherView item = base;
  // An empty id marks a new item, the only kind that takes its organisation from the form.
  if (base.id.empty()) item.organizationId = nonEmptyText(page, "organizationId");
  item.folderId = nonEmptyText(page, "folderId");
  item.name = page.text("name");
  item.notes = page.text("notes");
  item.favorite = page.flag("favorite", false);
  // A missing value compares unequal to the number, so it ends as `None`, as does any number other
  // than `Password`.
  item.reprompt = page.smallInteger("reprompt") == static_cast<int>(CipherRepromptType::Password)
                      ? CipherRepromptType::Password
                      : CipherRepromptType::None;
  // The revision is the one the page sends, not the one in `base`, which may have been replaced
  // since the form was filled.
  if (!base.id.empty()) item.revisionDate = page.text("revisionDate");
  applyTypeRecord(item, page);
  // The `source` indexes are resolved against the base's fields, as `item.fields` is what is being
  // replaced.
  item.fields = fieldsFromForm(page, base.fields);
  return item;
}

std::optional<std::string> itemFormProblem(const CipherView& item, const std::vector<std::string>& collectionIds) {
  // Trimming here only serves the test, so a name of blanks is refused; the item itself is not
  // changed.
  if (trimWhiteSpace(item.name).empty()) return "Item name is required.";
  const bool inOrganization = item.organizationId && !item.organizationId->empty();
  if (item.id.empty() && inOrganization && collectionIds.empty()) return "You must select at least one collection.";
  return std::nullopt;
}

bool collectionsChanged(const CipherView& stored, const std::vector<std::string>& collectionIds) {
  if (!stored.organizationId || collectionIds.empty()) return false;
  // Sets ignore order and repeats: stored a, b against ticked b, a, a is no change.
  const std::set<std::string> before(stored.collectionIds.begin(), stored.collectionIds.end());
  const std::set<std::string> after(collectionIds.begin(), collectionIds.end());
  return before != after;
}

}  // namespace zandrel
