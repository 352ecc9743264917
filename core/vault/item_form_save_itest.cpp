// The item form's save path, as the window takes it, against the bundled server through a real
// store: every type written through the form reads back whole after a fresh start and sync, and
// an edit keeps what the form never shows (passkeys, attachments, the item's own key).
#include "vault/item_form_save.h"

#include <gtest/gtest.h>

#include "api/ciphers.h"
#include "crypto/enc_string.h"
#include "crypto/key_ring.h"
#include "crypto/random.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "vault/cipher_encryption.h"
#include "vault/item_form.h"

namespace zandrel {
namespace {

using nlohmann::json;

// Every member of `expected` is in `actual` with the same value; objects and lists are compared
// member by member, so what the form adds on reading (ids, dates, defaults) does not matter.
void expectContains(const json& actual, const json& expected, const std::string& path = "") {
  if (expected.is_object()) {
    ASSERT_TRUE(actual.is_object()) << path;
    for (const auto& [key, value] : expected.items()) expectContains(actual.at(key), value, path + "/" + key);
  } else if (expected.is_array()) {
    ASSERT_TRUE(actual.is_array()) << path;
    ASSERT_EQ(actual.size(), expected.size()) << path;
    for (std::size_t i = 0; i < expected.size(); ++i)
      expectContains(actual[i], expected[i], path + "/" + std::to_string(i));
  } else {
    EXPECT_EQ(actual, expected) << path;
  }
}

class ItemFormSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.registerAccount("form@example.test");
    device.signIn("form@example.test");
  }

  CipherView save(const json& form) {
    AppCore& core = device.core();
    return saveItemForm(core.vaultStore(), core.vaultActions(), form, {});
  }
  const CipherView& current(const std::string& id) {
    vault = device.state().vault;
    const CipherView* item = vault->vault().findCipher(id);
    if (!item) throw std::runtime_error("item " + id + " is not in the vault");
    return *item;
  }
  // A new start of the application on the same files, unlocked and synced from the server.
  void restartAndSync() {
    device.restart();
    device.store().unlockWithPassword(test::kTestPassword);
    device.store().waitForBackgroundWork();
    device.core().sync().sync(true);
  }
  // The item's record as the server holds it, through a sync.
  json syncedRecord(const std::string& id) {
    device.core().sync().sync(true);
    const json sync = json::parse(device.core().local().loadSync(device.state().account->userId).value());
    for (const json& record : sync.at("ciphers")) {
      if (record.at("id") == id) return record;
    }
    return nullptr;
  }

  test::DevServer server;
  test::AppInstallation device{server.http(), server.baseUrl()};
  std::shared_ptr<const VaultIndex> vault;
};

TEST_F(ItemFormSaveTest, EveryTypeSavedThroughTheFormReadsBackWhole) {
  const std::vector<json> forms = {
      {{"type", 1},
       {"name", "Bank"},
       {"notes", "branch 12"},
       {"favorite", true},
       {"reprompt", 1},
       {"login",
        {{"username", "ada"},
         {"password", "s3cret"},
         {"totp", "JBSWY3DPEHPK3PXP"},
         {"uris",
          {{{"uri", "https://bank.example"}, {"match", 3}}, {{"uri", "bank.example/login"}, {"match", nullptr}}}}}},
       {"fields",
        {{{"name", "PIN"}, {"value", "1234"}, {"type", 1}, {"linkedId", nullptr}},
         {{"name", "Who"}, {"value", ""}, {"type", 3}, {"linkedId", 100}}}}},
      {{"type", 2}, {"name", "Recipe"}, {"notes", "flour, water\nsalt"}},
      {{"type", 3},
       {"name", "Visa"},
       {"card",
        {{"cardholderName", "Ada Lovelace"},
         {"brand", "Visa"},
         {"number", "4111111111111111"},
         {"expMonth", "12"},
         {"expYear", "2030"},
         {"code", "123"}}}},
      {{"type", 4},
       {"name", "Passport"},
       {"identity",
        {{"title", "Dr"},
         {"firstName", "Ada"},
         {"lastName", "Lovelace"},
         {"email", "ada@example.test"},
         {"passportNumber", "X123"},
         {"country", "GB"}}}},
      {{"type", 5},
       {"name", "Deploy key"},
       {"sshKey",
        {{"privateKey", "-----BEGIN OPENSSH PRIVATE KEY-----\nabc\n-----END OPENSSH PRIVATE KEY-----\n"},
         {"publicKey", "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIBm deploy"},
         {"keyFingerprint", "SHA256:abcdef"}}}},
  };
  std::vector<std::string> ids;
  for (const json& form : forms) ids.push_back(save(form).id);

  restartAndSync();
  ASSERT_EQ(device.state().vault->vault().ciphers.size(), forms.size());
  for (std::size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE(forms[i].at("name").get<std::string>());
    expectContains(json(itemFormJson(current(ids[i]))), forms[i]);
  }
}

TEST_F(ItemFormSaveTest, AnEditKeepsPasskeyAttachmentAndItemKey) {
  const auto ring = device.store().requireKeyRing();
  CipherView view = newCipherView(CipherType::Login);
  view.name = "With everything";
  view.login->password = "old password";
  view.key = encryptBytes(SymmetricKey::generate().key(), ring->userKey).toString();
  // The form never writes passkeys, so this one is made as another client would.
  Json request = encryptCipher(view, *ring);
  request["login"]["fido2Credentials"] = Json::array({{{"credentialId", encryptText("credential-1", ring->userKey)},
                                                       {"rpId", encryptText("example.test", ring->userKey)}}});
  const std::string id = api::createCipher(device.core().api(), request).at("id");
  device.core().sync().sync(true);
  const Bytes contents = randomBytes(3000);
  device.core().vaultActions().addAttachment(current(id), {"plan.pdf", contents});
  const json before = syncedRecord(id);
  ASSERT_TRUE(current(id).login->hasPasskey);
  ASSERT_EQ(current(id).attachments.size(), 1u);

  json form = itemFormJson(current(id));
  form["name"] = "Edited";
  form["login"]["password"] = "new password";
  save(form);

  const json after = syncedRecord(id);
  EXPECT_EQ(after.at("key"), before.at("key"));
  EXPECT_EQ(after.at("login").at("fido2Credentials"), before.at("login").at("fido2Credentials"));
  // Attachment names and keys are encrypted anew with every save; the file stays the same one.
  ASSERT_EQ(after.at("attachments").size(), 1u);
  EXPECT_EQ(after.at("attachments")[0].at("id"), before.at("attachments")[0].at("id"));
  EXPECT_EQ(after.at("attachments")[0].at("size"), before.at("attachments")[0].at("size"));
  restartAndSync();
  const CipherView& edited = current(id);
  EXPECT_EQ(edited.name, "Edited");
  EXPECT_EQ(edited.login->password, "new password");
  ASSERT_EQ(edited.passwordHistory.size(), 1u);
  EXPECT_EQ(edited.passwordHistory[0].password, "old password");
  EXPECT_TRUE(edited.login->hasPasskey);
  EXPECT_EQ(edited.key, view.key);
  ASSERT_EQ(edited.attachments.size(), 1u);
  const DownloadedAttachment file = device.core().vaultActions().downloadAttachment(edited, edited.attachments[0].id);
  EXPECT_EQ(file.name, "plan.pdf");
  EXPECT_EQ(file.data, contents);
}

}  // namespace
}  // namespace zandrel
