// The endpoint catalogue against the real devserver: each group's calls round-trip, with the
// body shapes the server expects.
#include "api/accounts.h"
#include "api/api_itest_harness.h"
#include "api/attachments.h"
#include "api/ciphers.h"
#include "api/collections.h"
#include "api/folders.h"
#include "api/misc.h"
#include "api/organizations.h"
#include "api/sync.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/rsa.h"

namespace zandrel {
namespace {

const std::string EMAIL = "endpoints@example.test";
const std::string PASSWORD = "endpoint master password";

// GoogleTest builds a new fixture for each test, so each one starts with its own harness and a
// newly registered, signed-in account.
class Endpoints : public ::testing::Test {
 protected:
  // The generated key is only an initial value; the one `login` returns replaces it before a test
  // body runs. Registration has to come first, or there would be no account to sign in to.
  Endpoints() : userKey(SymmetricKey::generate()) {
    h.registerUser(EMAIL, PASSWORD);
    userKey = h.login(EMAIL, PASSWORD).userKey;
  }

  // Only the name varies, and it is encrypted under `userKey`, so a test can decrypt what the
  // server returns and compare it with the plain text.
  Json noteRequest(const std::string& name) {
    return Json{
        {"type", 2},        {"folderId", nullptr}, {"organizationId", nullptr},   {"name", encryptText(name, userKey)},
        {"notes", nullptr}, {"favorite", false},   {"secureNote", {{"type", 0}}}, {"reprompt", 0}};
  }

  // Reads the state back with a new sync on each call, so checks see what the server stored and
  // not just what the previous call answered.
  Json syncAnswer() { return Json::parse(api::fetchSync(h.client)); }

  test::ApiHarness h;
  SymmetricKey userKey;
};

TEST_F(Endpoints, FoldersRoundTrip) {
  const Json created = api::createFolder(h.client, encryptText("Work", userKey));
  const std::string id = created["id"];
  api::updateFolder(h.client, id, encryptText("Office", userKey));
  EXPECT_EQ(decryptText(std::string(syncAnswer()["folders"][0]["name"]), userKey), "Office");
  api::deleteFolder(h.client, id);
  EXPECT_TRUE(syncAnswer()["folders"].empty());
}

TEST_F(Endpoints, ItemsMoveThroughTrashAndBack) {
  const Json created = api::createCipher(h.client, noteRequest("Note"));
  const std::string id = created["id"];
  api::updateCipherPartial(h.client, id, std::nullopt, true);
  // Compares the exact text, so the order of the keys and the written-out null folder are checked
  // too.
  EXPECT_EQ(test::bodyTextOf(h.http.matching("PUT", "/api/ciphers/" + id + "/partial").back()),
            R"({"folderId":null,"favorite":true})");
  EXPECT_EQ(syncAnswer()["ciphers"][0]["favorite"], true);

  // A soft-deleted item still appears in the sync, marked by a `deletedDate`. Restoring sets that
  // back to null, and only the permanent deletion at the end empties the list.
  api::softDeleteCipher(h.client, id);
  EXPECT_FALSE(syncAnswer()["ciphers"][0]["deletedDate"].is_null());
  api::restoreCipher(h.client, id);
  EXPECT_TRUE(syncAnswer()["ciphers"][0]["deletedDate"].is_null());
  const Json updated = api::updateCipher(h.client, id, noteRequest("Renamed"));
  EXPECT_EQ(decryptText(std::string(updated["name"]), userKey), "Renamed");
  api::softDeleteCipher(h.client, id);
  api::deleteCipherPermanently(h.client, id);
  EXPECT_TRUE(syncAnswer()["ciphers"].empty());
}

TEST_F(Endpoints, AttachmentsUploadAndDownloadWithoutTheToken) {
  const std::string cipherId = api::createCipher(h.client, noteRequest("With file"))["id"];
  // Two layers of keys: the file is encrypted under its own `fileKey`, and that key is sent
  // encrypted under `userKey`.
  const SymmetricKey fileKey = SymmetricKey::generate();
  const Bytes encrypted = encryptFile(bytesOf("attachment contents"), fileKey);
  const std::string fileName = encryptText("notes.txt", userKey);
  // The announced size is that of `encrypted`, not of the 19 bytes of plain text; the download
  // limit below relies on the same number.
  const std::string attachmentId = api::announceAttachment(
      h.client, cipherId, encryptBytes(fileKey.key(), userKey).toString(), fileName, encrypted.size());
  api::uploadAttachment(h.client, cipherId, attachmentId, fileName, encrypted);

  const std::string url = api::attachmentDownloadUrl(h.client, cipherId, attachmentId);
  // The last argument is the most bytes accepted. A limit equal to the file's size passes, while
  // one byte less is refused further down.
  EXPECT_EQ(api::downloadBytes(h.client, url, encrypted.size()), encrypted);
  // Has to be taken before the next call, since `back()` is the latest request. Its empty header
  // list shows that neither the token nor the device headers went along.
  const HttpRequest download = h.http.requests().back();
  EXPECT_TRUE(download.headers.empty());
  // A file longer than the size it was announced with is refused, not read on.
  try {
    api::downloadBytes(h.client, url, encrypted.size() - 1);
    FAIL() << "expected an HttpError";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpError::Kind::TooLarge);
    EXPECT_STREQ(error.what(), "The server's answer is too large");
  }

  api::deleteAttachment(h.client, cipherId, attachmentId);
  try {
    // An HTTP error status surfaces as an `ApiError` with that status, unlike the oversized body
    // above, which is an `HttpError`.
    api::downloadBytes(h.client, "/attachments/none/none", kJsonAnswerLimit);
    FAIL() << "expected an ApiError";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.status(), 404);
    EXPECT_STREQ(error.what(), "Download failed (404)");
  }
}

TEST_F(Endpoints, ProfileUpdateSendsCultureFirst) {
  api::updateProfile(h.client, "New Name", std::nullopt);
  // The raw text is compared because parsed JSON would not show whether `culture` comes first.
  EXPECT_EQ(test::bodyTextOf(h.http.matching("PUT", "/api/accounts/profile").back()),
            R"({"culture":"en-US","name":"New Name","masterPasswordHint":null})");
  EXPECT_EQ(syncAnswer()["profile"]["name"], "New Name");
}

TEST_F(Endpoints, CollectionRenameSurvivesMissingDetails) {
  const RsaKeyPair orgKeys = generateRsaKeyPair();
  // The test keeps this key itself and encrypts the collection names with it, so it does not have
  // to unwrap the copy sent to the server.
  const SymmetricKey orgKey = SymmetricKey::generate();
  api::createOrganization(h.client,
                          Json{{"name", "Team"},
                               {"billingEmail", EMAIL},
                               {"collectionName", encryptText("Default", orgKey)},
                               {"key", rsaEncrypt(orgKey.key(), orgKeys.publicKey)},
                               {"keys",
                                {{"publicKey", toBase64(orgKeys.publicKey)},
                                 {"encryptedPrivateKey", encryptBytes(orgKeys.privateKey, orgKey).toString()}}}});
  const std::string orgId = syncAnswer()["profile"]["organizations"][0]["id"];
  EXPECT_EQ(api::listMembers(h.client, orgId).size(), 1u);

  api::createCollection(h.client, orgId, encryptText("Shared", orgKey));
  const Json collections = api::listCollections(h.client, orgId);
  // Two, because creating the organisation already made the `Default` collection. ASSERT stops the
  // test here, before `collections[0]` could index an empty list.
  ASSERT_EQ(collections.size(), 2u);
  const std::string collectionId = collections[0]["id"];

  // Limited to GET: the details read fails with 500, while the PUT that carries the rename still
  // gets through.
  h.server.addFault({{"method", "GET"}, {"path", "/api/organizations/" + orgId + "/collections/*"}, {"status", 500}});
  api::renameCollection(h.client, orgId, collectionId, encryptText("Renamed", orgKey));
  const std::string sent =
      test::bodyTextOf(h.http.matching("PUT", "/api/organizations/" + orgId + "/collections/").back());
  // Only the end is compared, because the body starts with the encrypted name, which was created
  // inline and not kept.
  EXPECT_TRUE(sent.ends_with(R"(,"externalId":null,"groups":[],"users":[]})")) << sent;

  api::deleteCollection(h.client, orgId, collectionId);
  EXPECT_EQ(api::listCollections(h.client, orgId).size(), 1u);
}

TEST_F(Endpoints, ServerFactsAndIcons) {
  EXPECT_TRUE(api::serverVersion(h.client).has_value());
  EXPECT_FALSE(api::downloadBytes(h.client, "/icons/example.com/icon.png", kJsonAnswerLimit).empty());
}

}  // namespace
}  // namespace zandrel
