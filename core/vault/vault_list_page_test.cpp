#include "vault/vault_list_page.h"

#include <gtest/gtest.h>

namespace zandrel::test {
namespace {

CipherView item(std::string id, std::string name, std::optional<std::string> organizationId = std::nullopt) {
  CipherView view = newCipherView(CipherType::Login);
  view.id = std::move(id);
  view.name = std::move(name);
  view.organizationId = std::move(organizationId);
  return view;
}

std::shared_ptr<const VaultData> sampleVault() {
  auto vault = std::make_shared<VaultData>();
  for (int n = 0; n < 5; ++n) vault->ciphers.push_back(item("id-" + std::to_string(n), "Item " + std::to_string(n)));
  vault->ciphers.push_back(item("id-org", "Shared", "org-a"));
  vault->folders = {{"f-work", "Work", ""}};
  vault->collections = {{"col-1", "org-a", "Finance", false, false, false}};
  vault->organizations = {{"org-a", "Acme", true, OrganizationUserType::Admin}};
  return vault;
}

class VaultListPageTest : public ::testing::Test {
 protected:
  VaultIndex index{sampleVault()};

  VaultQuery query(std::string_view scope, std::string_view filter, std::string_view search) const {
    return parseVaultQuery(scope, filter, search, index.vault());
  }
};

struct TitleCase {
  const char* label;
  const char* scope;
  const char* filter;
  const char* search;
  const char* title;
};

class VaultListTitleTest : public VaultListPageTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(VaultListTitleTest, FollowsScopeSearchAndFilter) {
  EXPECT_EQ(vaultListTitle(query(GetParam().scope, GetParam().filter, GetParam().search), index.vault()),
            GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Titles, VaultListTitleTest,
                         ::testing::Values(TitleCase{"allWithoutFilter", "all", "", "", "Vault"},
                                           TitleCase{"mineWithoutFilter", "mine", "", "", "My vault"},
                                           TitleCase{"organisationWithoutFilter", "org-a", "", "", "Acme"},
                                           TitleCase{"unknownScopeIsAll", "org-gone", "", "", "Vault"},
                                           TitleCase{"searchWinsOverFilter", "mine", "favorites", "git", "Search"},
                                           TitleCase{"blanksAreSearchText", "all", "", "   ", "Search"},
                                           TitleCase{"filterInScope", "mine", "folder:f-work", "", "Work"},
                                           TitleCase{"missingFolder", "all", "folder:f-gone", "", "Folder"},
                                           TitleCase{"malformedFilterIsNone", "all", "shelf:3", "", "Vault"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(VaultListPageTest, AnswersTheRequestedSliceWithTheTotal) {
  auto page = vaultListPage(index, query("all", "", ""), 2, 2);
  EXPECT_EQ(page["total"], 6);
  EXPECT_EQ(page["offset"], 2);
  ASSERT_EQ(page["rows"].size(), 2U);
  EXPECT_EQ(page["rows"][0]["id"], "id-2");
  EXPECT_EQ(page["rows"][1]["id"], "id-3");
  EXPECT_EQ(page["filter"], nullptr);
  EXPECT_EQ(page["scope"], "all");
}

TEST_F(VaultListPageTest, ASliceBeyondTheEndIsEmptyAndClamped) {
  auto tail = vaultListPage(index, query("all", "", ""), 5, 10);
  EXPECT_EQ(tail["rows"].size(), 1U);
  auto beyond = vaultListPage(index, query("all", "", ""), 40, 10);
  EXPECT_EQ(beyond["offset"], 6);
  EXPECT_TRUE(beyond["rows"].empty());
}

TEST_F(VaultListPageTest, NamesTheFilterAndScopeInForce) {
  auto page = vaultListPage(index, query("org-gone", "collection:col-1", ""), 0, 10);
  EXPECT_EQ(page["scope"], "all");
  EXPECT_EQ(page["filter"], "collection:col-1");
  EXPECT_EQ(page["title"], "Finance");
  EXPECT_EQ(page["rows"].size(), 0U);  // the shared item is in no collection
}

TEST_F(VaultListPageTest, SidebarCarriesNamesAndCountsOfTheScope) {
  auto sidebar = vaultSidebar(index, parseVaultScope("mine", index.vault()));
  EXPECT_EQ(sidebar["scopeName"], "My vault");
  EXPECT_EQ(sidebar["itemCount"], 6);
  EXPECT_EQ(sidebar["counts"]["allItems"], 5);
  EXPECT_EQ(sidebar["counts"]["vaults"]["organizations"]["org-a"], 1);
  EXPECT_EQ(sidebar["organizations"][0]["name"], "Acme");
  EXPECT_EQ(sidebar["folders"][0]["name"], "Work");
  EXPECT_EQ(sidebar["collections"][0]["organizationId"], "org-a");
}

}  // namespace
}  // namespace zandrel::test
