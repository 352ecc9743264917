/*
 * Checks the item form from opening to saving. One group turns an item into form JSON with
 * itemFormJson, edits that JSON and applies it back with applyItemForm, to see which edits are
 * taken and which stored values win. Others cover the problems reported before a save, the
 * collection comparison, and how startItemForm picks between edit, clone and new. Most tests build
 * on storedLogin, so its values are repeated in their expectations.
 */
#include "vault/item_form.h"

#include <gtest/gtest.h>

#include "vault/item_form_start.h"

namespace zandrel::test {
namespace {

using nlohmann::json;

// Fills the parts a save has to keep and a clone has to drop. Tests rely on its positions: field 0
// is the hidden PIN, field 1 the plain note, and there are two websites.
CipherView storedLogin() {
  CipherView item = newCipherView(CipherType::Login);
  item.id = "item-1";
  item.organizationId = "org-1";
  item.collectionIds = {"col-1"};
  item.name = "Mail";
  item.key = "2.key|data|mac";
  item.creationDate = "2024-01-01T00:00:00.000Z";
  item.revisionDate = "2024-02-01T00:00:00.000Z";
  item.login->username = "ana";
  item.login->password = "old secret";
  item.login->totp = "otpauth://not parsed";
  item.login->hasPasskey = true;
  item.login->passwordRevisionDate = "2024-01-15T00:00:00.000Z";
  // The second website is only spaces, so the unchanged round trip also proves that blank entries
  // are neither trimmed nor dropped.
  item.login->uris = {{"https://mail.example", UriMatchType::Host}, {"   ", std::nullopt}};
  item.fields = {{"PIN", "1234", FieldType::Hidden, std::nullopt}, {"Note", "a", FieldType::Text, std::nullopt}};
  item.passwordHistory = {{"older", "2023-12-01T00:00:00.000Z"}};
  item.attachments = {{"att-1", "https://files/att-1", "scan.pdf", "a2V5", "10", "10 Bytes"}};
  return item;
}

// Compares whole items through toJson, so a value lost anywhere in that JSON fails the test, not
// just the ones named here.
TEST(ItemFormTest, AnUnchangedFormGivesTheStoredItemBack) {
  const CipherView stored = storedLogin();
  EXPECT_EQ(toJson(applyItemForm(stored, itemFormJson(stored))), toJson(stored));

  CipherView identity = newCipherView(CipherType::Identity);
  identity.id = "item-2";
  identity.identity->set("newerClientKey", "kept");
  identity.identity->set("city", "Lyon");
  EXPECT_EQ(toJson(applyItemForm(identity, itemFormJson(identity))), toJson(identity));
}

// Mixes edits that must be written with ones that must be ignored. The item already has an id, so
// its owner and type are fixed: a null organizationId and type 3 leave org-1 and Login in place.
TEST(ItemFormTest, EditedFieldsAreWrittenAndTheRestStays) {
  const CipherView stored = storedLogin();
  json form = itemFormJson(stored);
  form["name"] = "Mail (work)";
  form["organizationId"] = nullptr;
  form["type"] = 3;
  // An empty folder id means no folder, and is stored as nullopt rather than as an empty string.
  form["folderId"] = "";
  form["reprompt"] = 1;
  form["login"]["password"] = "new secret";
  // The array replaces both stored websites with one. Its match of 9 is not a known value, so it
  // is saved as no match setting.
  form["login"]["uris"] = json::array({{{"uri", "https://b.example"}, {"match", 9}}});
  form["fields"][1]["type"] = 3;
  form["fields"][1]["linkedId"] = 101;

  const CipherView saved = applyItemForm(stored, form);
  EXPECT_EQ(saved.name, "Mail (work)");
  EXPECT_EQ(saved.organizationId, stored.organizationId);
  EXPECT_EQ(saved.type, CipherType::Login);
  EXPECT_EQ(saved.folderId, std::nullopt);
  EXPECT_EQ(saved.reprompt, CipherRepromptType::Password);
  EXPECT_EQ(saved.login->password, "new secret");
  ASSERT_EQ(saved.login->uris.size(), 1U);
  EXPECT_EQ(saved.login->uris[0].match, std::nullopt);
  EXPECT_EQ(saved.fields[1].type, FieldType::Linked);
  EXPECT_EQ(saved.fields[1].linkedId, 101);
  // The form edits none of the following, so they have to come from the stored item.
  EXPECT_TRUE(saved.login->hasPasskey);
  EXPECT_EQ(saved.attachments.size(), 1U);
  EXPECT_EQ(saved.key, stored.key);
  EXPECT_EQ(saved.passwordHistory, stored.passwordHistory);
}

// With viewPassword off, the form receives null in place of the password and the hidden field's
// value. Applying that null must keep the stored secret instead of erasing it.
TEST(ItemFormTest, SecretsTheItemMayNotShowNeverReachTheFormAndSurviveIt) {
  CipherView stored = storedLogin();
  stored.viewPassword = false;
  json form = itemFormJson(stored);
  EXPECT_TRUE(form["login"]["password"].is_null());
  EXPECT_TRUE(form["fields"][0]["value"].is_null());

  // A password typed into such a form is dropped, and the untouched hidden field keeps 1234.
  form["login"]["password"] = "typed anyway";
  EXPECT_EQ(applyItemForm(stored, form).login->password, "old secret");
  EXPECT_EQ(applyItemForm(stored, form).fields[0].value, "1234");

  form["fields"][0]["type"] = 0;  // a type change must not make the withheld value readable
  EXPECT_EQ(applyItemForm(stored, form).fields[0].value, "");

  // Back as a hidden field, a newly typed value is accepted: replacing the secret is allowed
  // although reading it is not.
  form["fields"][0]["type"] = 1;
  form["fields"][0]["value"] = "5678";
  EXPECT_EQ(applyItemForm(stored, form).fields[0].value, "5678");
}

// The counterpart of the stored item: with no id yet, the organizationId in the form is taken.
TEST(ItemFormTest, ANewItemTakesItsOwnerFromTheForm) {
  json form = itemFormJson(newCipherView(CipherType::Card));
  form["organizationId"] = "org-2";
  form["card"]["number"] = "4111 1111";
  const CipherView item = applyItemForm(newCipherView(CipherType::Card), form);
  EXPECT_EQ(item.organizationId, "org-2");
  EXPECT_EQ(item.card->number, "4111 1111");
}

TEST(ItemFormTest, LongNotesAndManyFieldsRoundTrip) {
  CipherView stored = storedLogin();
  stored.notes = std::string(10000, 'n');
  stored.fields.assign(200, FieldView{"label", "value", FieldType::Text, std::nullopt});
  const CipherView saved = applyItemForm(stored, itemFormJson(stored));
  EXPECT_EQ(saved.notes.size(), 10000U);
  EXPECT_EQ(saved.fields.size(), 200U);
}

// One row of the table below. The label becomes the test's name, and a problem of nullopt means
// the item can be saved.
struct ProblemCase {
  const char* label;
  std::string id;
  std::string name;
  std::optional<std::string> organizationId;
  std::vector<std::string> collectionIds;
  std::optional<std::string> problem;
};

class ItemFormProblemTest : public ::testing::TestWithParam<ProblemCase> {};

// The row with both a blank name and no collection expects the name message, which fixes the order
// of the checks.
TEST_P(ItemFormProblemTest, ReportsTheFirstProblem) {
  const auto& param = GetParam();
  CipherView item = newCipherView(CipherType::Login);
  item.id = param.id;
  item.name = param.name;
  item.organizationId = param.organizationId;
  EXPECT_EQ(itemFormProblem(item, param.collectionIds), param.problem);
}

// The blank name is a space, a tab and a no-break space, so trimming has to know Unicode white
// space. A collection is demanded only when the item has an organisation and no id yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemFormProblemTest,
    ::testing::Values(
        ProblemCase{"blank name first", "", " \t\u00a0", "org", {}, "Item name is required."},
        ProblemCase{"new org item without collection", "", "A", "org", {}, "You must select at least one collection."},
        ProblemCase{"new org item with collection", "", "A", "org", {"c"}, std::nullopt},
        ProblemCase{"edited org item without collection", "id", "A", "org", {}, std::nullopt},
        ProblemCase{"personal item", "", "A", std::nullopt, {}, std::nullopt}),
    [](const ::testing::TestParamInfo<ProblemCase>& testCase) {
      // GoogleTest accepts only letters, digits and underscores here, so "personal item" becomes
      // "personal_item". Labels must still differ after this, since names may not repeat. The cast
      // keeps negative char values away from isalnum, where they are undefined.
      std::string name = testCase.param.label;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Order does not count, so b, a equals a, b. An empty selection is never a change, and neither is
// any selection for an item without an organisation.
TEST(ItemFormTest, CollectionsChangeOnlyWhenSomeAreTickedAndTheSetDiffers) {
  CipherView stored = storedLogin();
  stored.collectionIds = {"a", "b"};
  EXPECT_FALSE(collectionsChanged(stored, {"b", "a"}));
  EXPECT_FALSE(collectionsChanged(stored, {}));
  EXPECT_TRUE(collectionsChanged(stored, {"a"}));
  stored.organizationId.reset();
  EXPECT_FALSE(collectionsChanged(stored, {"a"}));
}

ItemFormRequest editing(std::string id) {
  ItemFormRequest request;
  request.id = std::move(id);
  return request;
}

// The type matters only when the source is not found and a new item is opened instead.
ItemFormRequest cloning(std::string source, int type = 1) {
  ItemFormRequest request;
  request.clone = std::move(source);
  request.type = type;
  return request;
}

ItemFormRequest newItem(int type, std::optional<std::string> organizationId = std::nullopt,
                        std::optional<std::string> collectionId = std::nullopt) {
  ItemFormRequest request;
  request.type = type;
  request.organizationId = std::move(organizationId);
  request.collectionId = std::move(collectionId);
  return request;
}

// The collection belongs to org-1, the same owner as the login, so tests can tell an owner taken
// from the collection from one given in the request.
VaultData vaultWithLogin() {
  VaultData vault;
  vault.ciphers.push_back(storedLogin());
  vault.collections.push_back({"col-1", "org-1", "Team", false});
  return vault;
}

// Covers each way a start is chosen. A missing id to edit gives no start, while a missing clone
// source gives a new item of the requested type, here 3 for a card.
TEST(ItemFormStartTest, EditCloneAndNew) {
  const VaultData vault = vaultWithLogin();
  EXPECT_FALSE(startItemForm(vault, editing("missing"), std::nullopt));

  const auto edit = startItemForm(vault, editing("item-1"), std::nullopt);
  // Stops the test here, because reading an empty optional below would be undefined.
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->collectionIds, std::vector<std::string>{"col-1"});

  const auto clone = startItemForm(vault, cloning("item-1"), std::nullopt);
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->item.id, "");
  EXPECT_EQ(clone->item.name, "Mail - Clone");
  EXPECT_TRUE(clone->item.attachments.empty());
  EXPECT_TRUE(clone->item.passwordHistory.empty());
  EXPECT_EQ(clone->item.key, std::nullopt);
  EXPECT_EQ(clone->item.revisionDate, "");
  EXPECT_EQ(clone->item.login->uris.size(), 2U);
  EXPECT_FALSE(clone->item.login->hasPasskey);
  EXPECT_TRUE(clone->collectionIds.empty());

  const auto fallback = startItemForm(vault, cloning("missing", 3), std::nullopt);
  EXPECT_EQ(fallback->item.type, CipherType::Card);
}

// Type 9 is unknown and opens as a login, and the default match 3 arrives as Exact on its first
// website.
TEST(ItemFormStartTest, ANewItemFollowsItsPresets) {
  const VaultData vault = vaultWithLogin();
  ItemFormRequest inFolder = newItem(9);
  inFolder.folderId = "f";
  const auto unknownType = startItemForm(vault, inFolder, 3);
  EXPECT_EQ(unknownType->item.type, CipherType::Login);
  EXPECT_EQ(unknownType->item.folderId, "f");
  EXPECT_EQ(unknownType->item.login->uris.at(0).match, UriMatchType::Exact);

  // The collection's owner wins: org-1 replaces the requested "other".
  const auto fromCollection = startItemForm(vault, newItem(1, "other", "col-1"), {});
  EXPECT_EQ(fromCollection->item.organizationId, "org-1");
  EXPECT_EQ(fromCollection->collectionIds, std::vector<std::string>{"col-1"});

  // The collection is not in the vault, so the item has no owner, even though "other" was given.
  const auto unknownCollection = startItemForm(vault, newItem(1, "other", "gone"), {});
  EXPECT_EQ(unknownCollection->item.organizationId, std::nullopt);

  const auto fromOrganization = startItemForm(vault, newItem(1, "org-1"), {});
  EXPECT_EQ(fromOrganization->item.organizationId, "org-1");
  EXPECT_TRUE(fromOrganization->collectionIds.empty());
}

}  // namespace
}  // namespace zandrel::test
