// The plain exports: which items, member order and null rules of the JSON file, the CSV file's
// columns and quoting, and that the CSV reader reads every value back unchanged.
#include "transfer/plain_export.h"

#include <gtest/gtest.h>

#include "api/json.h"
#include "transfer/csv_reader.h"

namespace zandrel {
namespace {

// The two URIs cover a set and an absent match, and the password is left unset to show up as null.
// The passkey flag and password revision date are set so that the tests can see them left out of
// the file.
CipherView login() {
  CipherView item = newCipherView(CipherType::Login, "f1");
  item.id = "c1";
  item.name = "Bank";
  item.revisionDate = "2025-01-02T03:04:05.000Z";
  item.creationDate = "2025-01-01T00:00:00.000Z";
  item.login->username = "me";
  item.login->uris = {{"https://bank.example", UriMatchType::Host}, {"b.example", std::nullopt}};
  item.login->hasPasskey = true;
  item.login->passwordRevisionDate = "2025-01-01T00:00:00.000Z";
  return item;
}

// The order matters to the tests, which pick items by index: login, note, card, identity and SSH
// key come first, then an organisation's login and a trashed one that must not be exported.
VaultData vault() {
  VaultData data;
  data.folders = {{"f1", "Money", ""}, {"f2", "Unused", ""}};
  data.ciphers.push_back(login());
  CipherView note = newCipherView(CipherType::SecureNote);
  note.id = "c2";
  note.name = "Note";
  // Holds a comma, double quotes and a CRLF, so one value exercises both JSON escaping and CSV
  // quoting.
  note.notes = "a, \"quoted\"\r\nline";
  note.favorite = true;
  note.reprompt = CipherRepromptType::Password;
  // The linked field has an empty value and a linkedId, the PIN field the reverse, which covers
  // both forms of linkedId.
  note.fields = {{"PIN", "1234", FieldType::Hidden, std::nullopt}, {"linked", "", FieldType::Linked, 101}};
  note.passwordHistory = {{"old", "2024-01-01T00:00:00.000Z"}};
  note.collectionIds = {"kept-as-they-are"};
  data.ciphers.push_back(note);
  for (CipherType type : {CipherType::Card, CipherType::Identity, CipherType::SshKey}) {
    CipherView other = newCipherView(type);
    // Only the name is set, so the type records show how untouched values are written.
    other.name = "other";
    data.ciphers.push_back(other);
  }
  CipherView organisations = login();
  organisations.organizationId = "org";
  CipherView trashed = login();
  trashed.deletedDate = "2025-01-03T00:00:00.000Z";
  data.ciphers.push_back(organisations);
  data.ciphers.push_back(trashed);
  return data;
}

TEST(ExportJson, WritesOwnLiveItemsWithTheMembersInOrder) {
  const VaultData data = vault();
  const SecureString text = exportJson(data.ciphers, data.folders);
  // Parsing proves the text valid, and dumping it again must give the same characters, which
  // checks indentation and separators as well.
  const Json file = Json::parse(text);
  // The layout is the common two-space form.
  EXPECT_EQ(std::string_view(text), file.dump(2));
  EXPECT_EQ(file["folders"], Json::parse(R"([{"id": "f1", "name": "Money"}, {"id": "f2", "name": "Unused"}])"));
  // Seven items go in; the organisation's and the trashed one are dropped.
  ASSERT_EQ(file["items"].size(), 5u);
  // The unset password, code and notes are null, and there is no "fields" member because the login
  // has no custom fields.
  EXPECT_EQ(file["items"][0], Json::parse(R"({
    "passwordHistory": null, "revisionDate": "2025-01-02T03:04:05.000Z",
    "creationDate": "2025-01-01T00:00:00.000Z", "deletedDate": null, "id": "c1", "organizationId": null,
    "folderId": "f1", "type": 1, "reprompt": 0, "name": "Bank", "notes": null, "favorite": false,
    "collectionIds": null,
    "login": {"fido2Credentials": [], "uris": [{"match": 1, "uri": "https://bank.example"},
              {"match": null, "uri": "b.example"}], "username": "me", "password": null, "totp": null}})"));
  // The dates that were never set are "" rather than null, since they are written with string and
  // not with stringOrNull.
  EXPECT_EQ(file["items"][1], Json::parse(R"({
    "passwordHistory": [{"password": "old", "lastUsedDate": "2024-01-01T00:00:00.000Z"}], "revisionDate": "",
    "creationDate": "", "deletedDate": null, "id": "c2", "organizationId": null, "folderId": null, "type": 2,
    "reprompt": 1, "name": "Note", "notes": "a, \"quoted\"\r\nline", "favorite": true,
    "fields": [{"name": "PIN", "value": "1234", "type": 1, "linkedId": null},
               {"name": "linked", "value": "", "type": 3, "linkedId": 101}],
    "collectionIds": ["kept-as-they-are"], "secureNote": {"type": 0}})"));
  EXPECT_EQ(file["items"][2]["card"], Json::parse(R"({"cardholderName": null, "brand": null, "number": null,
    "expMonth": null, "expYear": null, "code": null})"));
  // An identity nobody filled in still lists all 18 names, starting with title.
  EXPECT_EQ(file["items"][3]["identity"].size(), 18u);
  EXPECT_EQ(file["items"][3]["identity"].begin().key(), "title");
  // SSH key parts keep empty strings where the card above has null.
  EXPECT_EQ(file["items"][4]["sshKey"], Json::parse(R"({"privateKey": "", "publicKey": "", "keyFingerprint": ""})"));
}

TEST(ExportJson, AVaultOfOnlyOrganisationAndTrashedItemsGivesEmptyLists) {
  VaultData data = vault();
  // Removes the five exportable items at the front, leaving the organisation's and the trashed
  // login.
  data.ciphers.erase(data.ciphers.begin(), data.ciphers.begin() + 5);
  EXPECT_EQ(std::string_view(exportJson(data.ciphers, {})),
            "{\n  \"encrypted\": false,\n  \"folders\": [],\n  \"items\": []\n}");
  // The header stands alone, without a line break after it.
  EXPECT_EQ(std::string_view(exportCsv(data.ciphers, data.folders)),
            "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp");
}

TEST(ExportCsv, WritesLoginsAndNotesThatTheReaderReadsBackUnchanged) {
  const VaultData data = vault();
  const SecureString text = exportCsv(data.ciphers, data.folders);
  // Cuts after the first line break, which ends the header. Two rows remain, because card,
  // identity and SSH key have no place in the CSV. The note's blank first cell is its missing
  // folder.
  EXPECT_EQ(std::string_view(text).substr(std::string_view(text).find('\n') + 1),
            "Money,,login,Bank,,,0,\"https://bank.example,b.example\",me,,\n"
            ",1,note,Note,\"a, \"\"quoted\"\"\r\nline\",\"PIN: 1234\nlinked: \",1,,,,");
  const CsvTable table = parseCsv(text);
  ASSERT_EQ(table.size(), 2u);
  // The CRLF inside the quoted cell must come back as CRLF, not as a row end or a plain line feed.
  EXPECT_EQ(table.value(1, "notes"), data.ciphers[1].notes);
  EXPECT_EQ(table.value(1, "fields"), "PIN: 1234\nlinked: ");
  EXPECT_EQ(table.value(0, "login_uri"), "https://bank.example,b.example");
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  // Each pair is a raw value and its expected CSV form; the spaced one shows that blanks alone
  // call for no quotes.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},       {"", ""},
      {"a,b", "\"a,b\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\nb", "\"a\nb\""},     {"a\rb", "\"a\rb\""},
      {" spaced ", " spaced "},
  };
  for (const auto& [value, written] : cases) {
    EXPECT_EQ(std::string_view(csvField(value)), written);
    // The second column makes the row for the empty value ",1" instead of a blank line.
    EXPECT_EQ(parseCsv("h,x\n" + written + ",1\n").value(0, "h"), value);
  }
}

}  // namespace
}  // namespace zandrel
