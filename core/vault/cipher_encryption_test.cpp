/*
 * Checks the request bodies by decrypting them again with keys from a fixed test ring. The first
 * three tests look at single members: their order, which blanks become null, and which key
 * encrypted them. The last one feeds a body back through decryptCipher and compares whole views.
 * sampleLogin supplies the item for the first and last tests, and each changes its own copy.
 */
#include "vault/cipher_encryption.h"

#include <gtest/gtest.h>

#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "vault/cipher_decryption.h"
#include "vault/vault_test_keys.h"

namespace zandrel::test {
namespace {

// Returns names in stored order, so comparing with a vector checks both which members exist and
// how they are ordered.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// A login built to hit the edge cases: a blank password, a blank website, a website with outer
// spaces, a field without a value, and attachments with and without a key.
CipherView sampleLogin() {
  CipherView view = newCipherView(CipherType::Login, "folder-1");
  view.id = "id-1";
  view.name = "Mail";
  view.revisionDate = "2024-05-05T00:00:00.000Z";
  view.login->username = "bob";
  view.login->password = "";
  // Replaces the single blank website that newCipherView puts into a login.
  view.login->uris = {
      {"  ", std::nullopt}, {" mail.example ", UriMatchType::Host}, {"https://x.example", std::nullopt}};
  view.fields = {{"note", "", FieldType::Text, std::nullopt}};
  view.attachments = {{"att-1", "url", "file.txt", fixedKey(9).toB64(), "1", "1 B"},
                      {"att-2", "url", "old.txt", std::nullopt, "2", "2 B"}};
  return view;
}

TEST(EncryptCipher, WritesTheBodyInWireOrderWithBlanksAsNull) {
  const KeyRing ring = testRing();
  const auto body = encryptCipher(sampleLogin(), ring);
  EXPECT_EQ(keysOf(body),
            (std::vector<std::string>{"type", "organizationId", "folderId", "favorite", "reprompt", "key", "name",
                                      "notes", "login", "card", "identity", "secureNote", "sshKey",
                                      "lastKnownRevisionDate", "fields", "passwordHistory", "attachments2"}));
  EXPECT_EQ(body["type"], 1);
  EXPECT_EQ(body["folderId"], "folder-1");
  EXPECT_TRUE(body["organizationId"].is_null());
  EXPECT_TRUE(body["key"].is_null());
  // The sample has neither an organisation nor an item key, so its texts must open with the user
  // key.
  EXPECT_EQ(decryptText(body["name"].get<std::string>(), ring.userKey), "Mail");
  EXPECT_TRUE(body["notes"].is_null());
  EXPECT_TRUE(body["card"].is_null());
  EXPECT_TRUE(body["identity"].is_null());
  EXPECT_TRUE(body["secureNote"].is_null());
  EXPECT_TRUE(body["sshKey"].is_null());
  EXPECT_EQ(body["lastKnownRevisionDate"], "2024-05-05T00:00:00.000Z");
  EXPECT_TRUE(body["passwordHistory"].is_null());

  const auto& login = body["login"];
  EXPECT_EQ(keysOf(login), (std::vector<std::string>{"username", "password", "totp", "passwordRevisionDate", "uris"}));
  EXPECT_TRUE(login["password"].is_null());
  EXPECT_TRUE(login["totp"].is_null());
  ASSERT_EQ(login["uris"].size(), 2u);  // the blank website is not sent
  const auto& uri = login["uris"][0];
  EXPECT_EQ(keysOf(uri), (std::vector<std::string>{"uri", "uriChecksum", "match"}));
  // The spaces survive: trimming decides only whether a website is blank, not what is stored.
  EXPECT_EQ(decryptText(uri["uri"].get<std::string>(), ring.userKey), " mail.example ");
  // The checksum is the base64 of the hash, encrypted as text, and it too must cover the outer
  // spaces.
  EXPECT_EQ(decryptText(uri["uriChecksum"].get<std::string>(), ring.userKey),
            toBase64(sha256(bytesOf(" mail.example "))));
  EXPECT_EQ(uri["match"], 1);
  EXPECT_TRUE(login["uris"][1]["match"].is_null());

  EXPECT_EQ(decryptText(body["fields"][0]["name"].get<std::string>(), ring.userKey), "note");
  EXPECT_TRUE(body["fields"][0]["value"].is_null());
  const auto& attachments = body["attachments2"];
  EXPECT_EQ(decryptText(attachments["att-1"]["fileName"].get<std::string>(), ring.userKey), "file.txt");
  // Decrypting gives the raw key bytes, so they are put back into a SymmetricKey to compare in
  // base64 form.
  EXPECT_EQ(SymmetricKey(decryptBytes(attachments["att-1"]["key"].get<std::string>(), ring.userKey)).toB64(),
            fixedKey(9).toB64());
  EXPECT_TRUE(attachments["att-2"]["key"].is_null());
}

TEST(EncryptCipher, SendsNullForEmptyListsAndNoAttachmentsMember) {
  CipherView note = newCipherView(CipherType::SecureNote);
  note.login = LoginView{};  // a stray sub-record of another type is never sent
  const auto body = encryptCipher(note, testRing());
  EXPECT_TRUE(body["login"].is_null());
  EXPECT_EQ(body["secureNote"], nlohmann::ordered_json({{"type", 0}}));
  EXPECT_TRUE(body["folderId"].is_null());
  EXPECT_TRUE(body["fields"].is_null());
  // A new view has an empty revision date, which is sent as null rather than "".
  EXPECT_TRUE(body["lastKnownRevisionDate"].is_null());
  EXPECT_FALSE(body.contains("attachments2"));
  // An empty name is still encrypted.
  EXPECT_EQ(decryptText(body["name"].get<std::string>(), testRing().userKey), "");

  CipherView allBlank = newCipherView(CipherType::Login);
  // Both entries are skipped as blank, so the list ends up empty and null is sent in its place.
  allBlank.login->uris = {{"", std::nullopt}, {" \t", std::nullopt}};
  EXPECT_TRUE(encryptCipher(allBlank, testRing())["login"]["uris"].is_null());
}

TEST(EncryptCipher, UsesTheItemKeyAndFailsWithoutTheOrganizationKey) {
  const KeyRing ring = testRing();
  const SymmetricKey itemKey = fixedKey(5);
  CipherView view = newCipherView(CipherType::Identity);
  view.organizationId = kOrgId;
  // The item key travels encrypted under the organisation's key, so opening a field takes two
  // steps: organisation key to item key, then item key to text.
  view.key = encryptBytes(itemKey.key(), ring.orgKeys.at(kOrgId)).toString();
  view.identity->set("firstName", "Ada");
  const auto body = encryptCipher(view, ring);
  EXPECT_EQ(body["key"], *view.key);
  // Setting firstName changes an existing entry, so the count stays that of a fresh identity, and
  // the blank entries are still sent as null members.
  EXPECT_EQ(body["identity"].size(), 18u);
  EXPECT_EQ(decryptText(body["identity"]["firstName"].get<std::string>(), itemKey), "Ada");
  EXPECT_TRUE(body["identity"]["lastName"].is_null());

  view.organizationId = kMissingOrgId;
  // With the item's own key gone, the organisation's key is needed directly, and the ring has none
  // for this id.
  view.key.reset();
  // EXPECT_THROW checks only the type, so the inner catch compares the message and rethrows. An
  // exception of another type passes the inner catch by and fails the outer check.
  EXPECT_THROW(
      {
        try {
          encryptCipher(view, ring);
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "Missing organization key");
          throw;
        }
      },
      std::runtime_error);
}

TEST(EncryptCipher, RoundTripsThroughTheServerRecordForm) {
  const KeyRing ring = testRing();
  CipherView view = sampleLogin();
  view.attachments.clear();  // attachments come back from the server in another form
  // The blank website is never sent, so it could not come back and the views would differ.
  view.login->uris.erase(view.login->uris.begin());
  view.notes = "ünïcödé notes";
  view.passwordHistory = {{"older", "2024-01-01T00:00:00.000Z"}};
  auto record = encryptCipher(view, ring);
  // The request body has no id and carries the revision date only as lastKnownRevisionDate, so
  // both are added to make it a server record.
  record["id"] = view.id;
  record["revisionDate"] = view.revisionDate;
  CipherView back = decryptCipher(record.dump(), ring);
  // This flag is not part of the request body either, so it is copied over before comparing.
  back.organizationUseTotp = view.organizationUseTotp;
  // Comparing through toJson covers each member it writes, and a failure prints readable JSON.
  EXPECT_EQ(toJson(back), toJson(view));
}

}  // namespace
}  // namespace zandrel::test
