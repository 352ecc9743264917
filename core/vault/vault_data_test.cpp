/*
 * Checks sameApartFromDownloadLinks by changing one thing at a time in a copy of a small vault.
 * Each case states whether the changed vault should still count as the same.
 */
#include "vault/vault_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zandrel {
namespace {

VaultData vaultWithAttachment() {
  VaultData vault;
  CipherView item = newCipherView(CipherType::Login);
  item.id = "item-1";
  item.name = "Bank";
  item.attachments = {{"att-1", "https://files.example/att-1?token=first", "statement.pdf", "key", "10", "10 B"}};
  // Only the first item is given an attachment here, so the comparison meets items with and
  // without links to even out.
  vault.ciphers = {item, newCipherView(CipherType::SecureNote)};
  vault.folders = {{"folder-1", "Money", "2024-01-01T00:00:00Z"}};
  return vault;
}

// Whether a sync's vault would be drawn as the open one: only the download links may differ.
TEST(VaultData, OnlyDownloadLinksMayDifferForTheSameDrawing) {
  struct Case {
    std::string label;
    std::function<void(VaultData&)> change;
    bool same;
  };
  // The changes index straight into the lists, so they rely on the vault having two items, one
  // attachment on the first, and one folder.
  const std::vector<Case> cases = {
      {"nothing", [](VaultData&) {}, true},
      {"a freshly signed link", [](VaultData& v) { v.ciphers[0].attachments[0].url += "&again"; }, true},
      {"an attachment's name", [](VaultData& v) { v.ciphers[0].attachments[0].fileName = "other.pdf"; }, false},
      {"one attachment more", [](VaultData& v) { v.ciphers[0].attachments.push_back(v.ciphers[0].attachments[0]); },
       false},
      {"an item's name", [](VaultData& v) { v.ciphers[1].name = "Renamed"; }, false},
      {"one item fewer", [](VaultData& v) { v.ciphers.pop_back(); }, false},
      {"a folder's name", [](VaultData& v) { v.folders[0].name = "Bills"; }, false},
      {"a send", [](VaultData& v) { v.sends.push_back({}); }, false},
  };
  const VaultData open = vaultWithAttachment();
  for (const Case& c : cases) {
    // A fresh vault for each case keeps one change from leaking into the next.
    VaultData synced = vaultWithAttachment();
    c.change(synced);
    EXPECT_EQ(sameApartFromDownloadLinks(open, synced), c.same) << c.label;
    // The comparison copies links from its first argument onto a copy of its second, so both
    // orders are tried.
    EXPECT_EQ(sameApartFromDownloadLinks(synced, open), c.same) << c.label;
  }
}

}  // namespace
}  // namespace zandrel
