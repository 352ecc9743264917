#include "vault/vault_patch.h"

#include <gtest/gtest.h>

namespace zandrel::test {
namespace {

CipherView named(std::string id, std::string name) {
  CipherView view = newCipherView(CipherType::SecureNote);
  view.id = std::move(id);
  view.name = std::move(name);
  return view;
}

std::vector<std::string> ids(const VaultData& vault) {
  std::vector<std::string> result;
  for (const auto& cipher : vault.ciphers) result.push_back(cipher.id);
  return result;
}

VaultData sortedVault() {
  VaultData vault;
  vault.ciphers = {named("1", "alpha"), named("2", "beta"), named("3", "beta"), named("4", "gamma")};
  return vault;
}

TEST(VaultPatch, PutsAChangedItemWhereAStableSortWould) {
  struct Case {
    const char* label;
    CipherView change;
    std::vector<std::string> expected;
  };
  for (const Case& c :
       std::vector<Case>{{"renamed to the end", named("1", "zeta"), {"2", "3", "4", "1"}},
                         {"renamed among equals keeps its place", named("3", "Beta"), {"1", "2", "3", "4"}},
                         {"renamed into equals from before", named("1", "beta"), {"1", "2", "3", "4"}},
                         {"renamed into equals from after", named("4", "beta"), {"1", "2", "3", "4"}},
                         {"new item after its equals", named("5", "beta"), {"1", "2", "3", "5", "4"}},
                         {"new item first", named("6", "Aardvark"), {"6", "1", "2", "3", "4"}}}) {
    VaultData vault = sortedVault();
    putCipher(vault, c.change);
    EXPECT_EQ(ids(vault), c.expected) << c.label;
  }
}

TEST(VaultPatch, TrashFavouriteAndRemoval) {
  VaultData vault = sortedVault();
  setCipherDeletedDate(vault, "2", "2025-01-01T00:00:00.000Z");
  setCipherFavorite(vault, "3", true);
  EXPECT_EQ(vault.ciphers[1].deletedDate, "2025-01-01T00:00:00.000Z");
  EXPECT_TRUE(vault.ciphers[2].favorite);
  removeCipher(vault, "2");
  EXPECT_EQ(ids(vault), (std::vector<std::string>{"1", "3", "4"}));
}

TEST(VaultPatch, DeletingAFolderKeepsItsItemsWithoutAFolder) {
  VaultData vault = sortedVault();
  vault.folders = {{"f1", "Home", ""}, {"f2", "Work", ""}};
  vault.ciphers[0].folderId = "f1";
  vault.ciphers[1].folderId = "f2";
  removeFolder(vault, "f1");
  ASSERT_EQ(vault.folders.size(), 1u);
  EXPECT_EQ(vault.ciphers.size(), 4u);
  EXPECT_FALSE(vault.ciphers[0].folderId);
  EXPECT_EQ(vault.ciphers[1].folderId, "f2");

  putFolder(vault, {"f3", "Archive", ""});
  putFolder(vault, {"f2", "Zzz", ""});
  EXPECT_EQ(vault.folders[0].id, "f3");
  EXPECT_EQ(vault.folders[1].name, "Zzz");
}

}  // namespace
}  // namespace zandrel::test
