/*
 * Checks that the display form leaks no secret and that `itemSecret` gives out exactly the one
 * asked for. Most of it runs on one login item, with a small vault built around it in which some
 * of the item's references resolve and others do not.
 */
#include "vault/item_display.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

// "gone-folder" and "col-missing" have no match in `vaultWith`, to exercise the null folder name
// and the skipped collection. The hidden field sits at index 0 and the plain one at 1; the tests
// below count on that order.
CipherView loginWithSecrets() {
  CipherView item = newCipherView(CipherType::Login, "gone-folder");
  item.id = "item-1";
  item.organizationId = "org-1";
  item.collectionIds = {"col-1", "col-missing"};
  item.login->username = "jane";
  item.login->password = "hunter2";
  item.login->totp = "JBFHX9CSUMMI2IFV";
  item.fields = {{"pin", "1234", FieldType::Hidden, std::nullopt}, {"note", "plain", FieldType::Text, std::nullopt}};
  item.passwordHistory = {{"old-one", "2026-01-02T03:04:05.000Z"}};
  return item;
}

VaultData vaultWith(const CipherView& item) {
  VaultData vault;
  vault.ciphers = {item};
  vault.organizations = {{"org-1", "Acme Co", true, OrganizationUserType::User}};
  vault.collections = {{"col-1", "org-1", "Engineering", false, false, false}};
  return vault;
}

TEST(ItemDisplay, CarriesNoMaskedSecretButResolvesNames) {
  const CipherView item = loginWithSecrets();
  const auto json = itemDisplayJson(vaultWith(item), item);
  const std::string text = json.dump();
  // Searching the whole dumped text catches a secret under any member name. It needs secrets that
  // occur nowhere else in the fixture, such as inside a date or an id.
  for (const char* secret : {"hunter2", "JBFHX9CSUMMI2IFV", "1234", "old-one"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  EXPECT_EQ(json["login"]["username"], "jane");
  EXPECT_EQ(json["login"]["hasPassword"], true);
  EXPECT_EQ(json["login"]["hasTotp"], true);
  EXPECT_EQ(json["fields"][1]["value"], "plain");
  EXPECT_EQ(json["fields"][0]["hasValue"], true);
  EXPECT_EQ(json["passwordHistory"][0], "2026-01-02T03:04:05.000Z");
  EXPECT_EQ(json["organizationName"], "Acme Co");
  EXPECT_TRUE(json["folderName"].is_null());
  ASSERT_EQ(json["collections"].size(), 1u);
  EXPECT_EQ(json["collections"][0]["name"], "Engineering");
}

TEST(ItemDisplay, HandsOverOneSecretAtATime) {
  CipherView item = loginWithSecrets();
  EXPECT_EQ(itemSecret(item, "password"), "hunter2");
  EXPECT_EQ(itemSecret(item, "field:0"), "1234");
  EXPECT_EQ(itemSecret(item, "history:0"), "old-one");
  // In turn: a field that is not hidden, an index past the end, no digits, no number, a second
  // history entry that does not exist, a card secret on a login, and a name `itemSecret` does not
  // offer.
  for (const char* unknown : {"field:1", "field:9", "field:", "field:x", "history:1", "cardNumber", "totp"}) {
    EXPECT_THROW(itemSecret(item, unknown), std::invalid_argument) << unknown;
  }
  item.viewPassword = false;
  for (const char* hidden : {"password", "field:0", "history:0"}) {
    EXPECT_THROW(itemSecret(item, hidden), std::runtime_error) << hidden;
  }
}

TEST(ItemDisplay, CardSecretsDoNotFollowViewPassword) {
  CipherView card = newCipherView(CipherType::Card);
  card.card->number = "4111111111111111";
  card.card->code = "123";
  card.viewPassword = false;
  EXPECT_EQ(itemSecret(card, "cardNumber"), "4111111111111111");
  EXPECT_EQ(itemSecret(card, "cardCode"), "123");
  // An empty vault will do, since references that resolve to nothing only give null names and
  // empty lists.
  const auto json = itemDisplayJson(VaultData{}, card);
  EXPECT_EQ(json["card"]["hasNumber"], true);
  EXPECT_FALSE(json["card"].contains("number"));
}

}  // namespace
}  // namespace zandrel
