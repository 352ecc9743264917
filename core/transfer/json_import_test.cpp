// The JSON importer: how one file item becomes a new item, the three kinds of file with their
// failure texts, and files that are not what they claim.
#include "transfer/json_import.h"

#include <gtest/gtest.h>

#include "crypto/enc_string.h"
#include "crypto/random.h"
#include "testsupport/error_text.h"
#include "transfer/file_key.h"
#include "transfer/parse_import.h"

namespace zandrel {
namespace {

// Runs the JSON importer on documents built in the tests, mostly through parseImport as a front
// end would, and on single items through importItemToCipher. Failures are compared by message
// text, which `failure` captures, because those texts reach the user. Protected files are made by
// protectedFile with the importer's own deriveFileKey, and account-restricted ones are encrypted
// inline under a generated key. Each refusal test starts from a file that is otherwise valid or
// nearly so, so that the expected message points to one cause.
ImportResult importJson(const Json& file, const ImportKeys& keys = {}) {
  return parseImport(ImportFormat::QuorvathJson, file.dump(), keys);
}

// Relies on the import throwing; the callers compare the returned text with the expected message.
std::string failure(const Json& file, const ImportKeys& keys = {}) {
  return test::errorOf([&] { importJson(file, keys); });
}

TEST(ImportItemToCipher, NameFavoriteAndRepromptRules) {
  struct Case {
    Json item;
    std::string name;
    bool favorite;
  };
  // The names separate null or missing, which give "--", from an empty text, which is kept. The
  // favourites follow script truthiness: 2 and "yes" count as true, 0 and "" as false.
  const Case cases[] = {
      {{{"type", 2}}, "--", false},
      {{{"type", 2}, {"name", ""}, {"favorite", true}}, "", true},
      {{{"type", 2}, {"name", nullptr}, {"favorite", 2}}, "--", true},
      {{{"type", 2}, {"name", "n"}, {"favorite", "yes"}}, "n", true},
      {{{"type", 2}, {"name", "n"}, {"favorite", ""}}, "n", false},
      {{{"type", 2}, {"name", "n"}, {"favorite", 0}}, "n", false},
  };
  for (const Case& test : cases) {
    const CipherView cipher = importItemToCipher(test.item);
    EXPECT_EQ(cipher.name, test.name) << test.item.dump();
    EXPECT_EQ(cipher.favorite, test.favorite) << test.item.dump();
    // None of the cases names a reprompt, so this checks the default.
    EXPECT_EQ(cipher.reprompt, CipherRepromptType::None);
    EXPECT_TRUE(cipher.id.empty());
  }
}

TEST(ImportItemToCipher, LoginKeepsUrisWithAnAddressAndNeverAPasskey) {
  // Mixes members that must be dropped (the id, the folder, the passkey) with partial entries, so
  // one item covers both the defaults and the skipping.
  const Json item = Json::parse(R"({"type": 1, "id": "old", "folderId": "f", "reprompt": 1,
    "fields": [{"name": "a"}, {"value": "v", "type": 1, "linkedId": 101}],
    "passwordHistory": [{"password": "old", "lastUsedDate": "2024-01-01T00:00:00.000Z"}, {"password": null}],
    "login": {"fido2Credentials": [{"credentialId": "x"}], "username": "u", "password": null,
              "uris": [{"uri": "https://a.example", "match": 3}, {"match": 1}, {"uri": "b", "match": null}]}})");
  const CipherView cipher = importItemToCipher(item);
  EXPECT_TRUE(cipher.id.empty());
  EXPECT_FALSE(cipher.folderId.has_value());
  EXPECT_EQ(cipher.reprompt, CipherRepromptType::Password);
  ASSERT_EQ(cipher.fields.size(), 2u);
  // The first field has a name and no value, which reads as an empty text.
  EXPECT_EQ(cipher.fields[0].value, "");
  EXPECT_EQ(cipher.fields[1].type, FieldType::Hidden);
  EXPECT_EQ(cipher.fields[1].linkedId, 101);
  // The second entry has a null password and is left out.
  ASSERT_EQ(cipher.passwordHistory.size(), 1u);
  EXPECT_EQ(cipher.login->username, "u");
  EXPECT_EQ(cipher.login->password, "");
  EXPECT_FALSE(cipher.login->passwordRevisionDate.has_value());
  EXPECT_FALSE(cipher.login->hasPasskey);
  // Three entries go in and the one without an address drops out, so index 1 below is "b", whose
  // null match stays unset.
  ASSERT_EQ(cipher.login->uris.size(), 2u);
  EXPECT_EQ(cipher.login->uris[0].match, UriMatchType::Exact);
  EXPECT_FALSE(cipher.login->uris[1].match.has_value());
}

TEST(ImportItemToCipher, IdentityKeepsMembersOnlyTheFileHas) {
  const CipherView cipher = importItemToCipher(
      Json::parse(R"({"type": 4, "identity": {"lastName": "Doe", "nickname": "JD", "firstName": null}})"));
  EXPECT_EQ(cipher.identity->get("lastName"), "Doe");
  EXPECT_EQ(cipher.identity->get("nickname"), "JD");
  // The file names no title, yet it comes first: the view's known keys keep their places, and the
  // unknown nickname is added at the end.
  EXPECT_EQ(cipher.identity->entries.front().first, "title");
  EXPECT_EQ(cipher.identity->entries.back().first, "nickname");
}

TEST(ImportQuorvathJson, RelatesItemsToTheFileFoldersByName) {
  const ImportResult result = importJson(Json::parse(R"({"encrypted": false,
    "folders": [{"id": "f1", "name": "Work"}, {"id": "f2", "name": "Unused"}, {"id": "f3", "name": "Work"}],
    "items": [{"type": 2, "name": "a", "folderId": "f3"}, {"type": 2, "name": "b", "folderId": "gone"},
              {"type": 2, "name": "c", "folderId": "f1"}]})"));
  // f1 and f3 are both called "Work" and share one entry, while "Unused" holds no item and is not
  // created.
  EXPECT_EQ(result.folders, std::vector<std::string>{"Work"});
  // Items 0 and 2 go to folder 0. Item 1 names an id the file lacks, so it has no pair.
  EXPECT_EQ(result.folderRelationships, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {2, 0}}));
  // An object without folders or items counts as an empty export and is not refused.
  EXPECT_TRUE(importJson(Json::object()).ciphers.empty());
}

TEST(ImportQuorvathJson, RefusesFilesThatAreNotExports) {
  EXPECT_EQ(failure(Json(nullptr)), "The file holds no export.");
  EXPECT_EQ(failure(Json{{"items", {{{"type", 9}}}}}), "An item of the file has an unknown type.");
  EXPECT_EQ(failure(Json{{"items", {1}}}), "An item of the file is not an object.");
  EXPECT_THROW(
      {
        try {
          parseImport(ImportFormat::QuorvathJson, "{\"items\": [");
        } catch (const std::runtime_error& error) {
          // The text is 11 characters long, so the parser meets its end at column 12. starts_with
          // also shows that the library's tag in front was removed.
          EXPECT_TRUE(std::string(error.what()).starts_with("parse error at line 1, column 12")) << error.what();
          // Thrown again so that the surrounding EXPECT_THROW can check the type.
          throw;
        }
      },
      std::runtime_error);
  // A hundred thousand open brackets must end in an ordinary exception, whatever the depth.
  EXPECT_THROW(parseImport(ImportFormat::QuorvathJson, std::string(100000, '[')), std::runtime_error);
}

// A password-protected file with the cheapest settings a file may name.
Json protectedFile(const std::string& password, KdfConfig kdf, const Json& content) {
  const std::string salt = "salt-text-of-the-file";
  // Uses the importer's own derivation, which also checks the settings, so this helper throws if
  // it is given bounds the importer would refuse.
  const SymmetricKey key = deriveFileKey(password, salt, kdf);
  return {{"encrypted", true},
          {"passwordProtected", true},
          {"salt", salt},
          {"kdfType", kdf.kdf},
          {"kdfIterations", kdf.kdfIterations},
          {"kdfMemory", nullptr},
          {"kdfParallelism", nullptr},
          {"encKeyValidation_DO_NOT_EDIT", encryptText(randomUuid(), key)},
          {"data", encryptText(content.dump(), key)}};
}

TEST(ImportQuorvathJson, PasswordProtectedFilesNeedTheRightPassword) {
  const KdfConfig kdf{0, kMinFilePbkdf2Iterations, std::nullopt, std::nullopt};
  const Json file = protectedFile("file password", kdf, {{"items", {{{"type", 2}, {"name", "inside"}}}}});
  EXPECT_EQ(failure(file), kImportPasswordNeededMessage);
  // The type matters as well as the text, because a front end catches this class to ask for the
  // password.
  EXPECT_THROW(importJson(file), ImportPasswordNeeded);
  EXPECT_EQ(failure(file, {std::nullopt, SecureString("wrong")}), kInvalidFilePassword);
  EXPECT_EQ(importJson(file, {std::nullopt, SecureString("file password")}).ciphers.at(0).name, "inside");
}

TEST(ImportQuorvathJson, KdfSettingsOutsideSaneBoundsAreRefusedBeforeDeriving) {
  // The password is right and the file valid until a case changes its settings. If derivation ran
  // with the changed settings, the key would differ and the message would be the one for a wrong
  // password.
  Json file = protectedFile("pw", {0, kMinFilePbkdf2Iterations, std::nullopt, std::nullopt}, Json::object());
  const ImportKeys keys{std::nullopt, SecureString("pw")};
  // 4999 and 2000001 lie just outside the PBKDF2 range, and 1e12 does not fit a 32-bit int but
  // must still give the range message. Each Argon2id case breaks one cap by one: 1025 MiB, 11
  // passes or 17 lanes.
  const std::pair<Json, std::string> cases[] = {
      {{{"kdfType", 0}, {"kdfIterations", 4999}}, "PBKDF2 needs 5000 to 2000000 iterations"},
      {{{"kdfType", 0}, {"kdfIterations", 2000001}}, "PBKDF2 needs 5000 to 2000000 iterations"},
      {{{"kdfType", 0}, {"kdfIterations", 1e12}}, "PBKDF2 needs 5000 to 2000000 iterations"},
      {{{"kdfType", 1}, {"kdfIterations", 3}, {"kdfMemory", 1025}, {"kdfParallelism", 4}}, "1024 MiB of memory"},
      {{{"kdfType", 1}, {"kdfIterations", 11}, {"kdfMemory", 64}, {"kdfParallelism", 4}}, "at most 10 passes"},
      {{{"kdfType", 1}, {"kdfIterations", 3}, {"kdfMemory", 64}, {"kdfParallelism", 17}}, "at most 16 lanes"},
  };
  for (const auto& [settings, message] : cases) {
    // update merges into the same file, so settings carry over from case to case; the Argon2id
    // cases therefore name all four.
    file.update(settings);
    // Searches for a fragment, because refuseUnless wraps it in a longer sentence.
    EXPECT_NE(failure(file, keys).find(message), std::string::npos) << settings.dump() << ": " << failure(file, keys);
  }
}

TEST(ImportQuorvathJson, AccountRestrictedFilesOpenOnlyWithTheirAccountsKey) {
  const SymmetricKey userKey = SymmetricKey::generate();
  // The organisation has no key here and the attachment's file name is not ciphertext. The item
  // still imports because both members are cleared before decryption.
  const Json record = {{"id", "c1"},
                       {"type", 1},
                       {"folderId", "f1"},
                       {"organizationId", "someone-elses"},
                       {"name", encryptText("Bank", userKey)},
                       {"login", {{"username", encryptText("me", userKey)}, {"fido2Credentials", {{{"x", 1}}}}}},
                       {"attachments", {{{"id", "a"}, {"fileName", "not even encrypted"}}}}};
  const Json file = {{"encrypted", true},
                     {"encKeyValidation_DO_NOT_EDIT", encryptText(randomUuid(), userKey)},
                     {"folders", {{{"id", "f1"}, {"name", encryptText("Money", userKey)}}}},
                     {"items", {record}}};
  const ImportResult result = importJson(file, {userKey, std::nullopt});
  ASSERT_EQ(result.ciphers.size(), 1u);
  EXPECT_EQ(result.ciphers[0].name, "Bank");
  EXPECT_EQ(result.ciphers[0].login->username, "me");
  // The record does carry a fido2Credentials entry, which must not reach the new item.
  EXPECT_FALSE(result.ciphers[0].login->hasPasskey);
  EXPECT_EQ(result.folders, std::vector<std::string>{"Money"});

  // Another key already fails on the validation value, before any record is tried.
  EXPECT_EQ(failure(file, {SymmetricKey::generate(), std::nullopt}), kExportOfAnotherAccount);
  Json damaged = file;
  // The validation value still opens with the user key and one name does not, so this gets past
  // the account check and must be refused at the item.
  damaged["items"][0]["name"] = encryptText("Bank", SymmetricKey::generate());
  EXPECT_EQ(failure(damaged, {userKey, std::nullopt}), "An item of the file cannot be decrypted.");
}

}  // namespace
}  // namespace zandrel
