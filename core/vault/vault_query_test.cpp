#include "vault/vault_index.h"

#include <gtest/gtest.h>

#include "vault/cipher_summary.h"

namespace zandrel::test {
namespace {

using namespace std::string_view_literals;

CipherView item(std::string id, CipherType type, std::string name) {
  CipherView view = newCipherView(type);
  view.id = std::move(id);
  view.name = std::move(name);
  return view;
}

// A small decrypted vault: two organisations, two folders, items of every type, one in the trash.
std::shared_ptr<const VaultData> sampleVault() {
  auto vault = std::make_shared<VaultData>();
  CipherView login = item("id-login", CipherType::Login, "GitHub");
  login.login->username = "Octo@Example.com";
  login.login->password = "hunter2";
  login.login->totp = "JBSWY3DPEHPK3PXP";
  login.login->uris = {{"  https://github.com/login ", std::nullopt}};
  login.favorite = true;
  login.folderId = "f-work";
  login.fields = {{"Recovery", "hidden-value", FieldType::Hidden, std::nullopt},
                  {"Team", "Platform", FieldType::Text, std::nullopt}};
  CipherView card = item("id-card", CipherType::Card, "Visa");
  card.card->brand = "Visa";
  card.card->number = "4111111111114242";
  card.card->code = "987";
  card.organizationId = "org-a";
  card.collectionIds = {"col-1"};
  CipherView identity = item("id-identity", CipherType::Identity, "Passport");
  identity.identity->set("firstName", "Émile");
  identity.identity->set("company", "ACME Straße");
  CipherView note = item("id-note", CipherType::SecureNote, "Wifi");
  note.notes = "Router password on the back";
  note.folderId = "f-home";
  note.fields = {{"Band", std::string("5g\0ghz", 6), FieldType::Text, std::nullopt}};
  CipherView ssh = item("id-ssh", CipherType::SshKey, "Server");
  ssh.sshKey->keyFingerprint = "SHA256:abc";
  ssh.sshKey->privateKey = "-----BEGIN OPENSSH PRIVATE KEY-----";
  CipherView trashed = item("id-trash", CipherType::Login, "Old GitHub");
  trashed.deletedDate = "2025-01-01T00:00:00.000Z";
  trashed.favorite = true;
  trashed.login->totp = "X";
  trashed.folderId = "f-work";
  vault->ciphers = {login, card, identity, note, ssh, trashed};
  vault->folders = {{"f-home", "Home", ""}, {"f-work", "Work", ""}};
  vault->collections = {{"col-1", "org-a", "Finance", false, false, false}};
  vault->organizations = {{"org-a", "Acme", true, OrganizationUserType::Admin},
                          {"org-b", "Beta", true, OrganizationUserType::User}};
  return vault;
}

class VaultQueryTest : public ::testing::Test {
 protected:
  VaultIndex index{sampleVault(), "https://vault.example/"};

  std::vector<std::string> ids(std::string_view scope, std::string_view filter, std::string_view search) const {
    std::vector<std::string> result;
    for (const VaultRow& row : index.list(parseVaultQuery(scope, filter, search, index.vault())))
      result.push_back(row.id);
    return result;
  }
};

struct ListCase {
  const char* label;
  const char* scope;
  const char* filter;
  std::string_view search;
  std::vector<std::string> expected;
};

class VaultListTest : public VaultQueryTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(VaultListTest, ListsTheMatchingItemsInVaultOrder) {
  EXPECT_EQ(ids(GetParam().scope, GetParam().filter, GetParam().search), GetParam().expected);
}

const std::vector<std::string> kAllLive = {"id-login", "id-card", "id-identity", "id-note", "id-ssh"};

INSTANTIATE_TEST_SUITE_P(
    Cases, VaultListTest,
    ::testing::Values(
        ListCase{"no filter no search", "all", "", "", kAllLive},
        ListCase{"blank search lists everything outside the trash", "all", "", "   ", kAllLive},
        ListCase{"by name any case", "all", "", "github", {"id-login"}},
        ListCase{"by exact id", "all", "", "id-note", {"id-note"}},
        ListCase{"id is not a substring match", "all", "", "id-no", {}},
        ListCase{"by card last four digits", "all", "", "4242", {"id-card"}},
        ListCase{"card number must end with the text", "all", "", "4111", {}},
        ListCase{"by card brand", "all", "", "VISA", {"id-card"}},
        ListCase{"not by password", "all", "", "hunter2", {}}, ListCase{"not by card code", "all", "", "987", {}},
        ListCase{"not by hidden field", "all", "", "hidden-value", {}},
        ListCase{"not by ssh key", "all", "", "openssh", {}},
        ListCase{"not by authenticator key", "all", "", "jbswy", {}},
        ListCase{"by visible field value", "all", "", "platform", {"id-login"}},
        ListCase{"by hidden field name is not searched", "all", "", "recovery", {}},
        ListCase{"by username", "all", "", "octo@", {"id-login"}},
        ListCase{"by website", "all", "", "github.com", {"id-login"}},
        ListCase{"by notes", "all", "", "router", {"id-note"}},
        ListCase{"identity name with full case mapping", "all", "", "ÉMILE", {"id-identity"}},
        ListCase{"identity company, sharp s kept", "all", "", "straße", {"id-identity"}},
        ListCase{"a NUL in the search text matches inside one text", "all", "", "5G\0GHZ"sv, {"id-note"}},
        ListCase{"a NUL in the search text never spans two texts", "all", "", "team\0platform"sv, {}},
        ListCase{"search trimmed", "all", "", "  wifi\t", {"id-note"}},
        ListCase{"search inside the trash filter", "all", "trash", "github", {"id-trash"}},
        ListCase{"favorites", "all", "favorites", "", {"id-login"}}, ListCase{"totp", "all", "totp", "", {"id-login"}},
        ListCase{"trash", "all", "trash", "", {"id-trash"}}, ListCase{"type card", "all", "type:3", "", {"id-card"}},
        ListCase{"type not a number", "all", "type:x", "", {}},
        ListCase{"folder", "all", "folder:f-work", "", {"id-login"}},
        ListCase{"no folder", "all", "folder:none", "", {"id-card", "id-identity", "id-ssh"}},
        ListCase{"folder that does not exist", "all", "folder:gone", "", {}},
        ListCase{"collection", "all", "collection:col-1", "", {"id-card"}},
        ListCase{"org filter", "all", "org:org-a", "", {"id-card"}},
        ListCase{"org mine filter", "all", "org:mine", "", {"id-login", "id-identity", "id-note", "id-ssh"}},
        ListCase{"malformed filter means none", "all", "bogus:1", "", kAllLive},
        ListCase{"scope mine", "mine", "", "", {"id-login", "id-identity", "id-note", "id-ssh"}},
        ListCase{"scope organisation", "org-a", "", "", {"id-card"}},
        ListCase{"unknown scope falls back to all", "org-gone", "", "", kAllLive},
        ListCase{"scope and search combine", "mine", "", "visa", {}}),
    [](const auto& testInfo) {
      std::string name = testInfo.param.label;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(VaultQueryTest, CountsTheSidebar) {
  VaultCounts all = index.counts(parseVaultScope("all", index.vault()));
  EXPECT_EQ(all.allVaults, 5);
  EXPECT_EQ(all.myVault, 4);
  EXPECT_EQ(all.organizations.at("org-a"), 1);
  EXPECT_EQ(all.organizations.at("org-b"), 0);
  EXPECT_EQ(all.allItems, 5);
  EXPECT_EQ(all.favorites, 1);  // the trashed favourite does not count
  EXPECT_EQ(all.verificationCodes, 1);
  EXPECT_EQ(all.types.at(1), 1);
  EXPECT_EQ(all.types.at(3), 1);
  EXPECT_EQ(all.folders.at("f-work"), 1);
  EXPECT_EQ(all.folders.at("f-home"), 1);
  EXPECT_EQ(all.noFolder, 3);
  EXPECT_EQ(all.collections.at("col-1"), 1);
  EXPECT_EQ(all.trash, 1);

  VaultCounts org = index.counts(parseVaultScope("org-a", index.vault()));
  EXPECT_EQ(org.allVaults, 5);  // vault entries ignore the scope
  EXPECT_EQ(org.allItems, 1);
  EXPECT_EQ(org.trash, 0);  // the trash counts scoped items only
  EXPECT_EQ(org.folders.at("f-work"), 0);
  EXPECT_EQ(toJson(org)["vaults"]["organizations"]["org-a"], 1);
}

TEST_F(VaultQueryTest, RowsCarryWhatTheListShowsButNoSecrets) {
  auto rows = index.list(parseVaultQuery("all", "", "github", index.vault()));
  ASSERT_EQ(rows.size(), 1u);
  const VaultRow& row = rows[0];
  EXPECT_EQ(row.subtitle, "Octo@Example.com");
  EXPECT_TRUE(row.hasTotp);
  EXPECT_TRUE(row.hasPassword);
  EXPECT_EQ(row.launchUri, "https://github.com/login");
  EXPECT_EQ(row.iconUrl, "https://vault.example/icons/github.com/icon.png");
  const std::string json = toJson(row).dump();
  EXPECT_EQ(json.find("hunter2"), std::string::npos);
  EXPECT_EQ(json.find("JBSWY3DPEHPK3PXP"), std::string::npos);
}

TEST(VaultFilterText, ParsesAndTitles) {
  const auto vault = sampleVault();
  struct Case {
    const char* text;
    bool parsed;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{{"all", true, "All items"},
                                         {"favorites", true, "Favorites"},
                                         {"totp", true, "Verification codes"},
                                         {"trash", true, "Trash"},
                                         {"type:1", true, "Logins"},
                                         {"type:5", true, "SSH keys"},
                                         {"folder:f-home", true, "Home"},
                                         {"folder:none", true, "No folder"},
                                         {"folder:gone", true, "Folder"},
                                         {"collection:col-1", true, "Finance"},
                                         {"collection:gone", true, "Collection"},
                                         {"org:org-a", true, "Acme"},
                                         {"org:mine", true, "My vault"},
                                         {"org:gone", true, "Organization"},
                                         {"", false, "Vault"},
                                         {"All", false, "Vault"},
                                         {"folders:x", false, "Vault"}}) {
    auto filter = parseVaultFilter(c.text);
    EXPECT_EQ(filter.has_value(), c.parsed) << c.text;
    EXPECT_EQ(filterTitle(filter, *vault), c.title) << c.text;
    if (filter) {
      EXPECT_EQ(filter->text, c.text);
    }
  }
  EXPECT_EQ(folderFilter(std::nullopt).text, "folder:none");
  EXPECT_EQ(typeFilter(CipherType::Card).text, "type:3");
  EXPECT_EQ(scopeDisplayName(parseVaultScope("org-b", *vault), *vault), "Beta");
  EXPECT_EQ(scopeText(parseVaultScope("nope", *vault)), "all");
  EXPECT_EQ(scopeDisplayName(parseVaultScope("mine", *vault), *vault), "My vault");
}

TEST(CipherSummary, Subtitles) {
  CipherView card = newCipherView(CipherType::Card);
  card.card->brand = "Visa";
  card.card->number = "4111111111111111";
  EXPECT_EQ(cipherSubtitle(card), "Visa, *1111");
  card.card->number = "123";
  EXPECT_EQ(cipherSubtitle(card), "Visa");
  card.card->brand = "";
  card.card->number = "98765";
  EXPECT_EQ(cipherSubtitle(card), "*8765");

  CipherView identity = newCipherView(CipherType::Identity);
  identity.identity->set("email", "a@b.c");
  EXPECT_EQ(cipherSubtitle(identity), "a@b.c");
  identity.identity->set("lastName", "Lovelace");
  EXPECT_EQ(cipherSubtitle(identity), "Lovelace");
  identity.identity->set("firstName", "Ada");
  EXPECT_EQ(cipherSubtitle(identity), "Ada Lovelace");
  identity.identity = IdentityView{};  // keys the server did not send read as empty
  EXPECT_EQ(cipherSubtitle(identity), "");

  CipherView note = newCipherView(CipherType::SecureNote);
  note.notes = "text";
  EXPECT_EQ(cipherSubtitle(note), "");
  CipherView login = newCipherView(CipherType::Login);
  EXPECT_EQ(cipherSubtitle(login), "");
}

TEST(CipherSummary, LaunchableWebsites) {
  struct Case {
    std::vector<std::string> uris;
    std::optional<std::string> expected;
  };
  for (const Case& c : std::vector<Case>{{{"HTTPS://Example.com"}, "HTTPS://Example.com"},
                                         {{" http://intranet "}, "http://intranet"},
                                         {{"androidapp://com.x", "my-site.de/path"}, "my-site.de/path"},
                                         {{"localhost", "a.b"}, std::nullopt},
                                         {{"ftp://files.example"}, std::nullopt},
                                         {{}, std::nullopt}}) {
    CipherView login = newCipherView(CipherType::Login);
    login.login->uris.clear();
    for (const auto& uri : c.uris) login.login->uris.push_back({uri, std::nullopt});
    EXPECT_EQ(launchableUri(login), c.expected) << (c.uris.empty() ? "" : c.uris[0]);
  }
  EXPECT_EQ(launchTarget("example.com"), "https://example.com");
  EXPECT_EQ(launchTarget("HTTP://example.com"), "HTTP://example.com");
}

TEST(CipherSummary, IconAddresses) {
  struct Case {
    const char* website;
    std::optional<std::string> expected;
  };
  for (const Case& c :
       std::vector<Case>{{"https://www.Example.com/login?x=1", "https://srv/icons/www.example.com/icon.png"},
                         {" HTTP://example.com ", "https://srv/icons/example.com/icon.png"},
                         {"http://user:pw@host.example:8443/", "https://srv/icons/host.example/icon.png"},
                         {"https://bücher.de", "https://srv/icons/xn--bcher-kva.de/icon.png"},
                         // What is not plainly a host name of a web address stays on this machine.
                         {"example.com", std::nullopt},
                         {"Summer.Time", std::nullopt},
                         {"https://Hunter2.Secret$", std::nullopt},
                         {"https://pass_word.example", std::nullopt},
                         {"ftp://files.example", std::nullopt},
                         {"http://localhost:3000", std::nullopt},
                         {"http://host.example:99999", std::nullopt},
                         {"http://[::1]/", std::nullopt},
                         {"exa mple.com", std::nullopt},
                         {"", std::nullopt}}) {
    EXPECT_EQ(iconUrl("https://srv", c.website), c.expected) << c.website;
  }
}

}  // namespace
}  // namespace zandrel::test
