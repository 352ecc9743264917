/*
 * Checks how encrypted server records become readable views, by encrypting known texts under test
 * keys, decrypting the JSON and comparing the result. The fixture supplies a key ring with a user
 * key and an organisation key, plus a full login record that tests can alter. The first tests hand
 * one record to decryptCipher; the later ones hand a whole sync answer to decryptVault and also
 * check order and placeholders. A table of malformed answers then pins how many records survive,
 * and a last test pins what mistyped members read as.
 */
#include "vault/vault_decryption.h"

#include <gtest/gtest.h>

#include "crypto/encoding.h"
#include "vault/cipher_decryption.h"
#include "vault/vault_test_keys.h"

namespace zandrel::test {
namespace {

using nlohmann::json;

class VaultDecryptionTest : public ::testing::Test {
 protected:
  // Must stay declared before user and org: members are initialised in declaration order, and both
  // references point into this ring.
  KeyRing ring = testRing();
  const SymmetricKey& user = ring.userKey;
  const SymmetricKey& org = ring.orgKeys.at(kOrgId);

  // Builds a personal login (null organizationId) with its encrypted texts under the user key. It
  // is returned by value, so a test can spoil one member and leave the rest valid. Lists are
  // spelled json::array because nlohmann::json turns a braced list of string-first pairs into an
  // object.
  json login() {
    return {
        {"id", "login-1"},
        {"organizationId", nullptr},
        {"folderId", "folder-1"},
        {"type", 1},
        {"name", enc("Bank", user)},
        {"notes", enc("my notes", user)},
        {"favorite", true},
        {"collectionIds", nullptr},
        {"revisionDate", "2024-01-02T03:04:05.000Z"},
        {"creationDate", "2023-01-01T00:00:00.000Z"},
        {"deletedDate", nullptr},
        {"login",
         {{"username", enc("alice", user)},
          {"password", enc("s3cret", user)},
          {"totp", nullptr},
          {"passwordRevisionDate", "2024-01-01T00:00:00.000Z"},
          {"uris", json::array({{{"uri", enc("https://bank.example", user)}, {"match", 3}},
                                {{"uri", ""}, {"match", 1}},
                                {{"uri", nullptr}},
                                {{"uri", enc("bank.example/login", user)}}})},
          {"fido2Credentials", json::array({{{"credentialId", "x"}}})}}},
        {"fields",
         json::array({{{"name", enc("pin", user)}, {"value", enc("1234", user)}, {"type", 1}, {"linkedId", nullptr}},
                      {{"name", enc("user link", user)}, {"value", nullptr}, {"type", 3}, {"linkedId", 100}}})},
        {"passwordHistory",
         json::array({{{"password", enc("old", user)}, {"lastUsedDate", "2023-06-01T00:00:00.000Z"}}})},
        {"attachments", json::array({{{"id", "att-1"},
                                      {"url", "https://files/att-1"},
                                      {"fileName", enc("scan.pdf", user)},
                                      {"key", encryptBytes(fixedKey(9).key(), user).toString()},
                                      {"size", "2048"},
                                      {"sizeName", "2 KB"}},
                                     {{"id", "att-2"},
                                      {"url", "u"},
                                      {"fileName", enc("plain.txt", user)},
                                      {"key", nullptr},
                                      {"size", 10},
                                      {"sizeName", "10 Bytes"}}})}};
  }
};

TEST_F(VaultDecryptionTest, DecryptsALoginWithEverySubRecord) {
  CipherView view = decryptCipher(login().dump(), ring);
  EXPECT_FALSE(view.decryptionFailed);
  EXPECT_EQ(view.name, "Bank");
  EXPECT_EQ(view.notes, "my notes");
  EXPECT_TRUE(view.favorite);
  EXPECT_EQ(view.folderId, "folder-1");
  EXPECT_FALSE(view.organizationId);
  // Absent permission members read as allowed; absent reprompt as none.
  EXPECT_TRUE(view.edit);
  EXPECT_TRUE(view.viewPassword);
  EXPECT_TRUE(view.organizationUseTotp);
  EXPECT_EQ(view.reprompt, CipherRepromptType::None);
  EXPECT_TRUE(view.collectionIds.empty());
  ASSERT_TRUE(view.login);
  EXPECT_EQ(view.login->username, "alice");
  EXPECT_EQ(view.login->password, "s3cret");
  EXPECT_EQ(view.login->totp, "");
  EXPECT_EQ(view.login->passwordRevisionDate, "2024-01-01T00:00:00.000Z");
  ASSERT_EQ(view.login->uris.size(), 2u);  // entries without a uri are dropped
  EXPECT_EQ(view.login->uris[0].uri, "https://bank.example");
  EXPECT_EQ(view.login->uris[0].match, UriMatchType::Exact);
  EXPECT_EQ(view.login->uris[1].uri, "bank.example/login");
  EXPECT_FALSE(view.login->uris[1].match);
  EXPECT_TRUE(view.login->hasPasskey);
  ASSERT_EQ(view.fields.size(), 2u);
  EXPECT_EQ(view.fields[0].name, "pin");
  EXPECT_EQ(view.fields[0].value, "1234");
  EXPECT_EQ(view.fields[0].type, FieldType::Hidden);
  EXPECT_EQ(view.fields[1].value, "");
  EXPECT_EQ(view.fields[1].linkedId, kLinkedUsername);
  ASSERT_EQ(view.passwordHistory.size(), 1u);
  EXPECT_EQ(view.passwordHistory[0].password, "old");
  ASSERT_EQ(view.attachments.size(), 2u);
  EXPECT_EQ(view.attachments[0].fileName, "scan.pdf");
  // The record holds this key encrypted under the user key; the view holds it decrypted, in
  // base64. The item's own key is treated the other way and stays encrypted.
  EXPECT_EQ(view.attachments[0].key, fixedKey(9).toB64());
  EXPECT_EQ(view.attachments[0].size, "2048");
  EXPECT_FALSE(view.attachments[1].key);
  // The size may arrive as text ("2048") or as a number (10); both end up as text.
  EXPECT_EQ(view.attachments[1].size, "10");
  EXPECT_EQ(view.secureNote.has_value(), false);
}

TEST_F(VaultDecryptionTest, DecryptsCardIdentitySshKeyAndNote) {
  json card = {{"id", "c"},
               {"type", 3},
               {"name", enc("Visa", user)},
               {"card",
                {{"cardholderName", enc("A B", user)},
                 {"brand", enc("Visa", user)},
                 {"number", enc("4111111111111111", user)},
                 {"expMonth", enc("7", user)},
                 {"expYear", enc("2030", user)},
                 {"code", enc("123", user)}}}};
  json identity = {
      {"id", "i"},
      {"type", 4},
      {"name", enc("Me", user)},
      {"identity", {{"firstName", enc("Ada", user)}, {"lastName", nullptr}, {"futureKey", enc("kept", user)}}}};
  json ssh = {{"id", "s"},
              {"type", 5},
              {"name", enc("Server", user)},
              {"sshKey",
               {{"privateKey", enc("PRIV", user)},
                {"publicKey", enc("PUB", user)},
                {"keyFingerprint", enc("SHA256:x", user)}}}};
  json note = {{"id", "n"}, {"type", 2}, {"name", enc("Note", user)}, {"secureNote", {{"type", 0}}}};

  CipherView cardView = decryptCipher(card.dump(), ring);
  ASSERT_TRUE(cardView.card);
  EXPECT_EQ(cardView.card->number, "4111111111111111");
  EXPECT_EQ(cardView.card->code, "123");
  CipherView identityView = decryptCipher(identity.dump(), ring);
  ASSERT_TRUE(identityView.identity);
  ASSERT_EQ(identityView.identity->entries.size(), 3u);  // exactly the keys sent
  EXPECT_EQ(identityView.identity->get("firstName"), "Ada");
  // get() gives an empty string both for a key sent as null and for one that was not sent (email
  // below); the entry count of 3 shows that only the former is stored.
  EXPECT_EQ(identityView.identity->get("lastName"), "");
  EXPECT_EQ(identityView.identity->get("futureKey"), "kept");
  EXPECT_EQ(identityView.identity->get("email"), "");
  CipherView sshView = decryptCipher(ssh.dump(), ring);
  ASSERT_TRUE(sshView.sshKey);
  EXPECT_EQ(sshView.sshKey->keyFingerprint, "SHA256:x");
  CipherView noteView = decryptCipher(note.dump(), ring);
  ASSERT_TRUE(noteView.secureNote);
  EXPECT_EQ(noteView.name, "Note");
}

// Two steps are needed here: the organisation key opens the item key, and the item key opens the
// name and notes. Nothing in the record is encrypted under the user key, so success proves the
// whole chain.
TEST_F(VaultDecryptionTest, UsesThePerItemKeyAndKeepsItEncrypted) {
  const SymmetricKey itemKey = fixedKey(5);
  const std::string wrapped = encryptBytes(itemKey.key(), org).toString();
  json record = {{"id", "k"},
                 {"type", 2},
                 {"organizationId", kOrgId},
                 {"key", wrapped},
                 {"name", enc("Keyed", itemKey)},
                 {"notes", enc("inner", itemKey)}};
  CipherView view = decryptCipher(record.dump(), ring);
  EXPECT_FALSE(view.decryptionFailed);
  EXPECT_EQ(view.name, "Keyed");
  EXPECT_EQ(view.notes, "inner");
  // The view keeps the encrypted form exactly as sent, not the decrypted key bytes.
  EXPECT_EQ(view.key, wrapped);
  EXPECT_EQ(view.organizationId, kOrgId);
}

// Tries failures at different depths: no organisation key, one bad text inside the login, an item
// key of the wrong length, and input that is not JSON. In each case decryptCipher returns a view
// with the flag set instead of throwing.
TEST_F(VaultDecryptionTest, MarksUndecryptableItemsAndKeepsWhatWasDecryptedBefore) {
  // The name is encrypted under the user key, which the ring does have, yet the item must fail: a
  // missing organisation key is not replaced by the user key.
  json missingOrg = {{"id", "m"}, {"type", 2}, {"organizationId", kMissingOrgId}, {"name", enc("x", user)}};
  CipherView view = decryptCipher(missingOrg.dump(), ring);
  EXPECT_TRUE(view.decryptionFailed);
  EXPECT_EQ(view.name, "[error: cannot decrypt]");
  EXPECT_EQ(view.id, "m");

  json badPassword = login();
  badPassword["login"]["password"] = enc("under another key", org);
  view = decryptCipher(badPassword.dump(), ring);
  EXPECT_TRUE(view.decryptionFailed);
  EXPECT_EQ(view.name, "[error: cannot decrypt]");
  // Decryption stops at the failure and keeps earlier results: notes and username were done before
  // the password, while fields come after it and stay empty. The name was readable too but gives
  // way to the placeholder. Reordering the decryption steps can change these checks.
  EXPECT_EQ(view.notes, "my notes");
  ASSERT_TRUE(view.login);
  EXPECT_EQ(view.login->username, "alice");
  EXPECT_EQ(view.login->password, "");
  EXPECT_TRUE(view.fields.empty());
  EXPECT_EQ(toJson(view)["decryptionFailed"], true);

  // The wrapped key itself decrypts, but yields 16 bytes, which are not accepted as an item key.
  // The name is under the user key, so falling back to that key would wrongly let the item
  // succeed.
  json wrongLengthKey = {
      {"id", "w"}, {"type", 2}, {"key", encryptBytes(Bytes(16, 1), user).toString()}, {"name", enc("x", user)}};
  EXPECT_TRUE(decryptCipher(wrongLengthKey.dump(), ring).decryptionFailed);
  EXPECT_TRUE(decryptCipher("not json", ring).decryptionFailed);
}

TEST_F(VaultDecryptionTest, DecryptsAWholeVaultSortedWithPlaceholdersKept) {
  json sync = {
      {"ciphers", json::array({
                      {{"id", "b"}, {"type", 2}, {"name", enc("banana", user)}},
                      {{"id", "same-1"}, {"type", 2}, {"name", enc("same", user)}},
                      {{"id", "A"}, {"type", 2}, {"name", enc("Apple", user)}},
                      {{"id", "lost"}, {"type", 2}, {"organizationId", kMissingOrgId}, {"name", enc("zzz", user)}},
                      {{"id", "a"}, {"type", 2}, {"name", enc("apple", user)}},
                      {{"id", "same-2"}, {"type", 2}, {"name", enc("same", user)}},
                      {{"id", "o"}, {"type", 2}, {"organizationId", kOrgId}, {"name", enc("Cherry", org)}},
                  })},
      {"folders", json::array({{{"id", "f2"}, {"name", enc("Work", user)}, {"revisionDate", "r"}},
                               {{"id", "f1"}, {"name", enc("home", user)}},
                               {{"id", "bad"}, {"name", "2.bm90|YmFk|bWFj"}}})},
      {"collections",
       json::array({{{"id", "c1"}, {"organizationId", kOrgId}, {"name", enc("Team", org)}, {"readOnly", true}},
                    {{"id", "c2"}, {"organizationId", kMissingOrgId}, {"name", enc("Hidden", org)}}})},
      {"sends", json::array()},
      {"profile",
       {{"organizations", json::array({{{"id", kOrgId}, {"name", "Acme"}, {"enabled", true}, {"type", 0}},
                                       {{"id", "org-2"}, {"name", "Beta"}, {"enabled", false}, {"type", 9}}})}}},
  };
  VaultData vault = decryptVault(sync.dump(), ring);

  // Of the pair differing only in case, Apple (id A) is sent first, yet apple (id a) comes out
  // first: case still decides a tie, and the sent order counts only for identical names such as
  // same-1 and same-2.
  std::vector<std::string> ids;
  for (const auto& cipher : vault.ciphers) ids.push_back(cipher.id);
  // Letter case does not split equal words; equal names keep the server's order; the failed
  // item sorts under its placeholder name.
  EXPECT_EQ(ids, (std::vector<std::string>{"lost", "a", "A", "b", "o", "same-1", "same-2"}));
  EXPECT_TRUE(vault.ciphers[0].decryptionFailed);

  ASSERT_EQ(vault.folders.size(), 3u);
  EXPECT_EQ(vault.folders[0].name, "[error: cannot decrypt]");
  EXPECT_EQ(vault.folders[1].name, "home");
  EXPECT_EQ(vault.folders[2].revisionDate, "r");
  ASSERT_EQ(vault.collections.size(), 2u);
  EXPECT_EQ(vault.collections[0].name, "[error: cannot decrypt]");
  EXPECT_EQ(vault.collections[1].name, "Team");
  EXPECT_TRUE(vault.collections[1].readOnly);
  // An absent manage reads as false, unlike an item's absent edit, which reads as true.
  EXPECT_FALSE(vault.collections[1].manage);
  ASSERT_EQ(vault.organizations.size(), 2u);
  EXPECT_EQ(vault.organizations[0].name, "Acme");
  EXPECT_EQ(vault.organizations[0].type, OrganizationUserType::Owner);
  EXPECT_EQ(organizationUserTypeLabel(vault.organizations[1].type), "User");
}

// One row of the malformed-input table: the sync text and how many records must survive it.
// Collections and sends have no count because they must be empty in every row.
struct BadSyncCase {
  // Also becomes the test's name, so labels must stay distinct after the name generator replaces
  // their punctuation and spaces.
  const char* label;
  std::string json;
  std::size_t ciphers;
  std::size_t folders;
  std::size_t organizations;
};

class BadSyncInputTest : public ::testing::TestWithParam<BadSyncCase> {};

TEST_P(BadSyncInputTest, OpensWhatCanBeOpened) {
  VaultData vault;
  ASSERT_NO_THROW(vault = decryptVault(GetParam().json, testRing()));
  EXPECT_EQ(vault.ciphers.size(), GetParam().ciphers);
  EXPECT_EQ(vault.folders.size(), GetParam().folders);
  EXPECT_EQ(vault.organizations.size(), GetParam().organizations);
  EXPECT_TRUE(vault.collections.empty());
  EXPECT_TRUE(vault.sends.empty());
}

// Rows go from unusable roots to single bad entries. In the non-object row, five cipher entries
// shrink to 1, and the two folder and two organisation entries to 1 each. In the last row both
// items count, since the one that does not decrypt is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSyncInputTest,
    ::testing::Values(BadSyncCase{"not json", "<html>502</html>", 0, 0, 0}, BadSyncCase{"empty text", "", 0, 0, 0},
                      BadSyncCase{"array root", "[1,2]", 0, 0, 0}, BadSyncCase{"empty object", "{}", 0, 0, 0},
                      BadSyncCase{"nulls",
                                  R"({"ciphers":null,"folders":null,"collections":null,"sends":null,"profile":null})",
                                  0, 0, 0},
                      BadSyncCase{"wrong list types",
                                  R"({"ciphers":{},"folders":5,"collections":"x","sends":true,"profile":[]})", 0, 0, 0},
                      BadSyncCase{"profile without organizations", R"({"profile":{"organizations":null}})", 0, 0, 0},
                      BadSyncCase{"non-object entries skipped",
                                  R"({"ciphers":[1,"x",null,[],{"id":"ok","type":2}],"folders":[null,{"id":"f"}],
                        "profile":{"organizations":[7,{"id":"o","name":"O"}]}})",
                                  1, 1, 1},
                      BadSyncCase{"mistyped members",
                                  R"({"ciphers":[{"id":5,"type":"1","name":42,"favorite":"yes","edit":0,"login":[],
                        "fields":{},"collectionIds":[1,"c"],"attachments":[1],"passwordHistory":"x",
                        "identity":"me","unknownMember":{"deep":[1,2,3]}}]})",
                                  1, 0, 0},
                      BadSyncCase{"item that does not decrypt beside one that does",
                                  R"({"ciphers":[{"id":"x","type":2,"name":"2.AAAA|AAAA|AAAA"},{"id":"y","type":2}]})",
                                  2, 0, 0}),
    [](const auto& testInfo) {
      std::string name = testInfo.param.label;
      // GoogleTest allows only letters, digits and underscores in these names, so "not json"
      // becomes "not_json". The cast matters because isalnum is undefined for negative char
      // values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(MistypedMembers, ReadAsAbsent) {
  const std::string sync = R"({"ciphers":[{"id":5,"type":"1","name":42,"favorite":"yes","edit":0,"reprompt":1.5,
      "login":[],"fields":{},"collectionIds":[1,"c"],"secureNote":{"type":0}}]})";
  VaultData vault = decryptVault(sync, testRing());
  ASSERT_EQ(vault.ciphers.size(), 1u);
  const CipherView& item = vault.ciphers[0];
  EXPECT_FALSE(item.decryptionFailed);
  EXPECT_EQ(item.id, "");
  // The text "1" is not converted to the number 1; the type falls back to 0, which no CipherType
  // member has.
  EXPECT_EQ(static_cast<int>(item.type), 0);
  EXPECT_EQ(item.name, "");
  EXPECT_FALSE(item.favorite);
  // 0 is not a boolean, so edit counts as absent and gets its default of true; "yes" likewise
  // leaves favorite at false.
  EXPECT_TRUE(item.edit);
  // 1.5 is not cut down to 1, which would mean Password.
  EXPECT_EQ(item.reprompt, CipherRepromptType::None);
  EXPECT_FALSE(item.login);
  EXPECT_TRUE(item.fields.empty());
  // The list is filtered entry by entry: the number goes, the text "c" stays.
  EXPECT_EQ(item.collectionIds, std::vector<std::string>{"c"});
  // The note is present although the type reads as 0: the member being sent decides, not the item
  // type.
  EXPECT_TRUE(item.secureNote);
}

}  // namespace
}  // namespace zandrel::test
