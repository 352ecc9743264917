/*
 * Turns decrypted vault items into the JSON and CSV export texts. Both exports walk the items in
 * the order given, call checkpoint before each one and drop those isExported refuses. For JSON,
 * one JsonTextWriter is handed down through the write helpers, and the order of their calls is the
 * member order in the file. For CSV, each item becomes a row of cells matching kCsvHeader. A
 * cancelled control ends either export with an exception, so no partial text is returned.
 */
#include "transfer/plain_export.h"

#include <unordered_map>

namespace zandrel {
namespace {

constexpr std::string_view kCsvHeader =
    "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp";

bool blank(const std::optional<std::string>& text) { return !text || text->empty(); }

// Keeps absent and empty apart: no value gives null, an empty one gives "".
// JsonTextWriter::stringOrNull would turn both into null.
void writeOptional(JsonTextWriter& writer, const std::optional<std::string>& text) {
  if (text) {
    writer.string(*text);
  } else {
    writer.null();
  }
}

void writeLogin(JsonTextWriter& writer, const LoginView& login) {
  writer.beginObject();
  // The list is written empty for every login, whether or not the item has a passkey.
  writer.key("fido2Credentials");
  writer.beginArray();
  writer.endArray();
  writer.key("uris");
  writer.beginArray();
  for (const LoginUriView& uri : login.uris) {
    writer.beginObject();
    writer.key("match");
    if (uri.match) {
      writer.number(static_cast<int>(*uri.match));
    } else {
      writer.null();
    }
    writer.key("uri");
    writer.string(uri.uri);
    writer.endObject();
  }
  writer.endArray();
  writer.key("username");
  writer.stringOrNull(login.username);
  writer.key("password");
  writer.stringOrNull(login.password);
  writer.key("totp");
  writer.stringOrNull(login.totp);
  writer.endObject();
}

void writeCard(JsonTextWriter& writer, const CardView& card) {
  writer.beginObject();
  // The first pair spells out its type so that the type of the whole list can be deduced from it.
  // The pairs hold references, so listing the values does not copy the strings.
  for (const auto& [name, value] :
       {std::pair<std::string_view, const std::string&>{"cardholderName", card.cardholderName},
        {"brand", card.brand},
        {"number", card.number},
        {"expMonth", card.expMonth},
        {"expYear", card.expYear},
        {"code", card.code}}) {
    writer.key(name);
    writer.stringOrNull(value);
  }
  writer.endObject();
}

void writeIdentity(JsonTextWriter& writer, const IdentityView& identity) {
  writer.beginObject();
  // The order of `entries` becomes the member order in the file.
  for (const auto& [name, value] : identity.entries) {
    writer.key(name);
    writer.stringOrNull(value);
  }
  writer.endObject();
}

void writeSshKey(JsonTextWriter& writer, const SshKeyView& sshKey) {
  writer.beginObject();
  writer.key("privateKey");
  // Empty key parts stay "" here, unlike the card and identity values, which become null.
  writer.string(sshKey.privateKey);
  writer.key("publicKey");
  writer.string(sshKey.publicKey);
  writer.key("keyFingerprint");
  writer.string(sshKey.keyFingerprint);
  writer.endObject();
}

void writePasswordHistory(JsonTextWriter& writer, const std::vector<PasswordHistoryView>& history) {
  // An empty history is null rather than [], whereas an empty URI list is written as [].
  if (history.empty()) return writer.null();
  writer.beginArray();
  for (const PasswordHistoryView& entry : history) {
    writer.beginObject();
    writer.key("password");
    writer.string(entry.password);
    writer.key("lastUsedDate");
    writer.string(entry.lastUsedDate);
    writer.endObject();
  }
  writer.endArray();
}

void writeFields(JsonTextWriter& writer, const std::vector<FieldView>& fields) {
  writer.beginArray();
  for (const FieldView& field : fields) {
    writer.beginObject();
    writer.key("name");
    writer.string(field.name);
    writer.key("value");
    writer.string(field.value);
    writer.key("type");
    writer.number(static_cast<int>(field.type));
    writer.key("linkedId");
    if (field.linkedId) {
      writer.number(*field.linkedId);
    } else {
      writer.null();
    }
    writer.endObject();
  }
  writer.endArray();
}

// Adds the one member that depends on the item's type. An item whose record is missing is written
// from a default one, so the member is there with its full set of names.
void writeTypeRecord(JsonTextWriter& writer, const CipherView& item) {
  switch (item.type) {
    case CipherType::Login:
      writer.key("login");
      return writeLogin(writer, item.login.value_or(LoginView{}));
    case CipherType::SecureNote:
      writer.key("secureNote");
      writer.beginObject();
      writer.key("type");
      writer.number(0);
      return writer.endObject();
    case CipherType::Card:
      writer.key("card");
      return writeCard(writer, item.card.value_or(CardView{}));
    case CipherType::Identity:
      writer.key("identity");
      return writeIdentity(writer, item.identity.value_or(IdentityView::empty()));
    case CipherType::SshKey:
      writer.key("sshKey");
      return writeSshKey(writer, item.sshKey.value_or(SshKeyView{}));
  }
}

void appendCsvField(SecureString& out, std::string_view value) {
  // Only these four characters force quotes. A value with leading or trailing spaces is written as
  // it is.
  if (value.find_first_of("\",\n\r") == std::string_view::npos) {
    out.append(value);
    return;
  }
  out.push_back('"');
  for (char c : value) {
    // Doubles an inner quote: say "hi" becomes "say ""hi""" with the enclosing quotes.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// One "name: value" line per field, so PIN with 1234 gives "PIN: 1234". The type and linkedId of a
// field are not carried into the CSV. Every entry adds at least ": ", so a non-empty text reliably
// means that a separator is due.
SecureString joinedFields(const std::vector<FieldView>& fields) {
  SecureString text;
  for (const FieldView& field : fields) {
    if (!text.empty()) text.push_back('\n');
    text.append(field.name).append(": ").append(field.value);
  }
  return text;
}

// Two or more URIs are joined by commas, which makes appendCsvField quote the cell. The match
// settings are left out.
SecureString joinedUris(const LoginView& login) {
  SecureString text;
  for (const LoginUriView& uri : login.uris) {
    if (!text.empty()) text.push_back(',');
    text.append(uri.uri);
  }
  return text;
}

void appendCsvLine(SecureString& out, const CipherView& item, std::string_view folderName) {
  const bool login = item.type == CipherType::Login;
  const LoginView empty;
  // A note, or a login without its record, reads from `empty` and so leaves the login cells blank.
  const LoginView& values = login && item.login ? *item.login : empty;
  const std::string reprompt = std::to_string(static_cast<int>(item.reprompt));
  const SecureString fields = joinedFields(item.fields);
  const SecureString uris = joinedUris(values);
  // The cells are views into the item and the locals above, so those strings must be named
  // variables that live until the loop ends. Their order must stay that of kCsvHeader. Whatever is
  // not a login is labelled "note", which relies on exportCsv passing only logins and secure
  // notes.
  const std::string_view cells[] = {
      folderName, item.favorite ? "1" : "", login ? "login" : "note", item.name,  item.notes, fields, reprompt,
      uris,       values.username,          values.password,          values.totp};
  // The line break comes before the row, so the text has none at its end and an export without
  // rows is just the header.
  out.push_back('\n');
  for (std::size_t index = 0; index < std::size(cells); ++index) {
    if (index) out.push_back(',');
    appendCsvField(out, cells[index]);
  }
}

}  // namespace

// An empty date or organisation id counts the same as an absent one.
bool isExported(const CipherView& item) { return blank(item.deletedDate) && blank(item.organizationId); }

void writeExportItem(JsonTextWriter& writer, const CipherView& item) {
  writer.beginObject();
  writer.key("passwordHistory");
  writePasswordHistory(writer, item.passwordHistory);
  writer.key("revisionDate");
  writer.string(item.revisionDate);
  writer.key("creationDate");
  writer.string(item.creationDate);
  writer.key("deletedDate");
  writeOptional(writer, item.deletedDate);
  writer.key("id");
  writer.string(item.id);
  writer.key("organizationId");
  writeOptional(writer, item.organizationId);
  writer.key("folderId");
  writeOptional(writer, item.folderId);
  writer.key("type");
  writer.number(static_cast<int>(item.type));
  writer.key("reprompt");
  writer.number(static_cast<int>(item.reprompt));
  writer.key("name");
  writer.string(item.name);
  writer.key("notes");
  writer.stringOrNull(item.notes);
  writer.key("favorite");
  writer.boolean(item.favorite);
  // Without custom fields the member is left out altogether, while empty collectionIds are written
  // as null.
  if (!item.fields.empty()) {
    writer.key("fields");
    writeFields(writer, item.fields);
  }
  writer.key("collectionIds");
  if (item.collectionIds.empty()) {
    writer.null();
  } else {
    writer.beginArray();
    for (const std::string& id : item.collectionIds) writer.string(id);
    writer.endArray();
  }
  writeTypeRecord(writer, item);
  writer.endObject();
}

SecureString exportJson(const std::vector<CipherView>& ciphers, const std::vector<FolderView>& folders,
                        TransferControl* control) {
  SecureString text;
  // The writer keeps a reference to `text`, which therefore has to be declared first.
  JsonTextWriter writer(text);
  writer.beginObject();
  writer.key("encrypted");
  writer.boolean(false);
  writer.key("folders");
  writer.beginArray();
  for (const FolderView& folder : folders) {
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
  for (std::size_t index = 0; index < ciphers.size(); ++index) {
    // Counts skipped items as well, so progress follows the position in the vault. With four items
    // the reported shares are 0, 25, 50 and 75 percent.
    checkpoint(control, transfer_step::Writing, index, ciphers.size());
    if (isExported(ciphers[index])) writeExportItem(writer, ciphers[index]);
  }
  writer.endArray();
  writer.endObject();
  return text;
}

SecureString exportCsv(const std::vector<CipherView>& ciphers, const std::vector<FolderView>& folders,
                       TransferControl* control) {
  // Holds views into `folders`, which must stay unchanged while the map is used. If two folders
  // share an id, emplace keeps the first.
  std::unordered_map<std::string_view, std::string_view> folderNames;
  for (const FolderView& folder : folders) folderNames.emplace(folder.id, folder.name);
  SecureString text(kCsvHeader);
  for (std::size_t index = 0; index < ciphers.size(); ++index) {
    checkpoint(control, transfer_step::Writing, index, ciphers.size());
    const CipherView& item = ciphers[index];
    if (!isExported(item) || (item.type != CipherType::Login && item.type != CipherType::SecureNote)) continue;
    // An item without a folder and one whose folder id is not in the list both end at end() and
    // get an empty folder cell.
    const auto folder = item.folderId ? folderNames.find(*item.folderId) : folderNames.end();
    appendCsvLine(text, item, folder == folderNames.end() ? std::string_view() : folder->second);
  }
  return text;
}

SecureString csvField(std::string_view value) {
  SecureString text;
  appendCsvField(text, value);
  return text;
}

}  // namespace zandrel
