// The encrypted exports: what the account-restricted file keeps of the server's records, and that
// a password-protected file hides everything and opens only with its password.
#include "transfer/encrypted_export.h"

#include <gtest/gtest.h>

#include "api/json.h"
#include "crypto/enc_string.h"
#include "transfer/parse_import.h"
#include "transfer/plain_export.h"
#include "transfer/vault_transfer.h"

namespace zandrel {
namespace {

// Runs one record through the export in three variants: the user's own, one of an organisation and
// one in the trash. Only the first may come out, and the file must import again under the same
// user key.
TEST(ExportAccountRestricted, KeepsOwnLiveRecordsAsReceivedLessTheAccountsOwnMembers) {
  const SymmetricKey userKey = SymmetricKey::generate();
  const Json own = {{"id", "c1"},
                    {"organizationId", nullptr},
                    {"folderId", "f1"},
                    {"type", 2},
                    {"name", encryptText("Note", userKey)},
                    {"edit", true},
                    {"viewPassword", true},
                    {"organizationUseTotp", false},
                    {"attachments", Json::array()},
                    {"collectionIds", {"x"}},
                    {"revisionDate", "2025-01-01T00:00:00.000Z"},
                    {"secureNote", {{"type", 0}}},
                    {"size", 1.5},
                    {"object", "cipherDetails"}};
  // Both variants differ from the kept record in a single member, so a missing one shows which
  // filter failed.
  Json organisation = own;
  organisation["organizationId"] = "org";
  Json trashed = own;
  trashed["deletedDate"] = "2025-01-02T00:00:00.000Z";
  const std::string folderName = encryptText("Folder", userKey);
  const Json sync = {{"folders", {{{"id", "f1"}, {"name", folderName}, {"revisionDate", "x"}}}},
                     {"ciphers", {own, organisation, trashed}}};

  const SecureString text = exportAccountRestricted(sync.dump(), userKey);
  const Json file = Json::parse(text);
  // Parsing and printing again with two spaces of indentation must give the same text, which pins
  // the layout as well as the content. The size 1.5 is chosen so that it prints back unchanged.
  EXPECT_EQ(std::string_view(text), file.dump(2));
  EXPECT_TRUE(file["encrypted"].get<bool>());
  // A UUID in text form has 36 characters: 32 hex digits and 4 hyphens.
  EXPECT_EQ(decryptText(file["encKeyValidation_DO_NOT_EDIT"].get<std::string>(), userKey).size(), 36u);
  // The folder's revisionDate is left out; its name stays the very ciphertext that was stored, not
  // a new encryption.
  EXPECT_EQ(file["folders"], Json::array({{{"id", "f1"}, {"name", folderName}}}));
  Json expected = own;
  for (const char* member : {"edit", "viewPassword", "organizationUseTotp", "attachments"}) expected.erase(member);
  // The collection ids are not removed like the members above: the member stays in its place with
  // null as its value.
  expected["collectionIds"] = nullptr;
  EXPECT_EQ(file["items"], Json::array({expected}));

  // The user key alone opens this form, so no file password is given.
  const ImportResult back = parseImport(ImportFormat::QuorvathJson, text, {userKey, std::nullopt});
  EXPECT_EQ(back.ciphers.at(0).name, "Note");
  EXPECT_EQ(back.folders, std::vector<std::string>{"Folder"});
}

// The stored answer is read as a stream: the file's order holds whatever order the answer has,
// records left out between kept ones leave no stray commas, and numbers keep their text.
TEST(ExportAccountRestricted, FollowsTheFileOrderWhateverTheStoredOrder) {
  const SymmetricKey userKey = SymmetricKey::generate();
  // Items come before folders here, the reverse of the file's order. Between the kept records "a"
  // and "b" stand an organisation's record and a plain string, and the last record is in the
  // trash. Nested values sit under both kept and dropped members, so skipping has to pass over
  // whole values.
  const std::string sync = R"({"ciphers":[
      {"id":"a","organizationId":null,"attachments":[{"id":"x","size":[1,{"n":2}]}],"size":1.50,"big":18446744073709551615},
      {"id":"org","organizationId":"o1","login":{"uris":[{"uri":"u"}]}},
      "not a record",
      {"id":"b","collectionIds":["c",["d"]],"fields":[{"name":"n","value":null}],"edit":{"deep":[true]}},
      {"id":"gone","deletedDate":"2025-01-02T00:00:00.000Z"}],
    "profile":{"id":"p"},
    "folders":[{"name":"N1","id":"f1","revisionDate":"r"},{"id":"f2","name":"N2"}]})";

  const SecureString text = exportAccountRestricted(sync, userKey);
  const std::string_view view(text);
  // These two look at the raw text, because parsing would hide a change: 1.50 would read back as
  // 1.5. The big number is 2^64 - 1, which a double cannot hold exactly.
  EXPECT_NE(view.find("\"size\": 1.50,"), std::string_view::npos);
  EXPECT_NE(view.find("\"big\": 18446744073709551615"), std::string_view::npos);
  const Json file = Json::parse(text);
  std::vector<std::string> members;
  for (const auto& [key, value] : file.items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"encrypted", "encKeyValidation_DO_NOT_EDIT", "folders", "items"}));
  // The first stored folder has its name before its id, yet the file writes the id first.
  EXPECT_EQ(file["folders"], Json::parse(R"([{"id":"f1","name":"N1"},{"id":"f2","name":"N2"}])"));
  EXPECT_EQ(file["items"], Json::parse(R"([{"id":"a","organizationId":null,"size":1.5,"big":18446744073709551615},
      {"id":"b","collectionIds":null,"fields":[{"name":"n","value":null}]}])"));

  // An answer cut off in the middle has to throw rather than give a shorter export, while an
  // answer without either list gives two empty arrays.
  EXPECT_THROW(exportAccountRestricted(R"({"ciphers":[{"id":"a"})", userKey), std::invalid_argument);
  const Json empty = Json::parse(exportAccountRestricted("{}", userKey));
  EXPECT_EQ(empty["items"], Json::array());
  EXPECT_EQ(empty["folders"], Json::array());
}

// Exports the same vault twice with the same password, then checks the member order, that nothing
// readable remains, that the random parts differ, and that the password opens the file.
TEST(ExportPasswordProtected, HidesTheVaultAndDiffersEachTime) {
  VaultData vault;
  vault.folders = {{"folder-1", "Secret folder name", ""}};
  CipherView item = newCipherView(CipherType::Login, "folder-1");
  item.name = "Secret item name";
  item.login->password = "secret password";
  vault.ciphers.push_back(item);

  // Each call gets its own plain export, since the function takes the text over and wipes it.
  const SecureString first = exportPasswordProtected(exportJson(vault.ciphers, vault.folders), "file pw");
  const SecureString second = exportPasswordProtected(exportJson(vault.ciphers, vault.folders), "file pw");
  const Json a = Json::parse(first);
  const Json b = Json::parse(second);
  EXPECT_EQ(std::string_view(first), a.dump(2));
  std::vector<std::string> members;
  for (const auto& [key, value] : a.items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"encrypted", "passwordProtected", "salt", "kdfType", "kdfIterations",
                                               "kdfMemory", "kdfParallelism", "encKeyValidation_DO_NOT_EDIT", "data"}));
  // The number is written out instead of using kExportPbkdf2Iterations, so a change of that
  // constant fails here.
  EXPECT_EQ(a["kdfIterations"], 600000);
  EXPECT_TRUE(a["kdfMemory"].is_null());
  // A new salt gives a new file key, so the validation value and the data differ even for equal
  // input.
  for (const char* member : {"salt", "encKeyValidation_DO_NOT_EDIT", "data"}) EXPECT_NE(a[member], b[member]);
  // Each holds a space or a hyphen, which base64 never does: no encrypted text holds one by chance.
  for (const char* secret : {"Secret folder name", "Secret item name", "secret password", "folder-1"})
    EXPECT_EQ(std::string_view(first).find(secret), std::string::npos);

  // No user key is passed: the file password has to be enough, whichever account imports.
  const ImportResult back = parseImport(ImportFormat::QuorvathJson, first, {std::nullopt, SecureString("file pw")});
  ASSERT_EQ(back.ciphers.size(), 1u);
  EXPECT_EQ(back.ciphers[0].login->password, "secret password");
  EXPECT_EQ(back.folders, std::vector<std::string>{"Secret folder name"});
}

// The date is followed directly by hour and minute without a separator: 03:04:05 on 2025-01-02
// gives "2025-01-020304", with the seconds dropped. Only the encrypted form says so in its name,
// and the extension follows the format.
TEST(ExportFileName, NamesTheFormAndTheMinute) {
  const std::int64_t at = 1735787045000;  // 2025-01-02T03:04:05Z
  EXPECT_EQ(exportFileName(ExportFormat::EncryptedJson, at), "zandrel_export_encrypted_2025-01-020304.json");
  EXPECT_EQ(exportFileName(ExportFormat::PlainJson, at), "zandrel_export_2025-01-020304.json");
  EXPECT_EQ(exportFileName(ExportFormat::Csv, at), "zandrel_export_2025-01-020304.csv");
}

}  // namespace
}  // namespace zandrel
