// The seeder against the bundled server: its manifest, what a sync through the core decrypts
// afterwards, and that running it again on the same account changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "api/sync.h"
#include "generators/ssh_key.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/run_command.h"

namespace zandrel {
namespace {

using nlohmann::json;

constexpr std::string_view EMAIL = "demo@zandrel.test";
constexpr std::string_view PASSWORD = "Demo-Vault-Passphrase-1";
// Each of these adds one login on top of the ten named items, so the vault should hold 13.
constexpr int EXTRA_LOGINS = 3;

// A second device signing in to read what the seeder left on the server.
struct Reader {
  explicit Reader(test::DevServer& server) : device(server.http(), server.baseUrl()) {
    device.signIn(std::string(EMAIL), PASSWORD);
  }

  // Has to stay the first member: the references below are initialised from it, in order of
  // declaration.
  test::AppInstallation device;
  AppStore& store = device.store();
  ApiClient& api = device.core().api();
  VaultActions& actions = device.core().vaultActions();
};

// All tests share one server and one first seeding, which spares a run per test. They may
// therefore only read, or do things that are expected to leave the account's content as it was.
class DemoSeedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The server must be up first, as `seed` passes its address to the program.
    server_ = std::make_unique<test::DevServer>();
    // The result is not judged here; tests that rely on it assert the exit code first and so show
    // the seeder's error output.
    first_ = seed({"--extra-logins", std::to_string(EXTRA_LOGINS)});
  }
  static void TearDownTestSuite() { server_.reset(); }

  // Runs the real seeder and returns its exit code and output. `extra` goes after the options
  // every run needs; the password is a parameter so that a wrong one can be tried.
  static test::CommandResult seed(std::vector<std::string> extra, std::string_view password = PASSWORD) {
    std::vector<std::string> argv = {ZANDREL_SEEDER_PATH, "--server",   server_->baseUrl(),    "--email",
                                     std::string(EMAIL),  "--password", std::string(password), "--fast-kdf"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return test::runCommand(argv);
  }
  // Parsed afresh on each call, and throws if the output is not JSON, hence the exit code checks
  // at the start of the tests.
  static json manifest() { return json::parse(first_.out); }
  // The id the manifest gives a record, e.g. id("folders", "Work").
  static std::string id(std::string_view group, std::string_view name) {
    return manifest().at(group).at(name).get<std::string>();
  }

  // The result refers into `vault`, which must outlive it. A missing item throws, because the
  // ASSERT macros cannot be used in a function that returns a value; the test then fails with the
  // item's name.
  const CipherView& item(const VaultData& vault, const std::string& name) {
    const CipherView* found = vault.findCipher(id("items", name));
    if (!found) throw std::runtime_error(name + " is not in the vault");
    return *found;
  }

  // The server's records of everything the account holds, without what a sign-in or a new sync
  // changes by itself.
  json serverContent(Reader& reader) {
    // Asks the server each time instead of reading the device's store, so the comparison sees what
    // is really kept there.
    json answer = json::parse(api::fetchSync(reader.api));
    // Download links carry a fresh token each time they are handed out.
    for (json& cipher : answer["ciphers"]) {
      // Anything but an array has no links to remove. If the key is missing, the lookup adds a
      // null, which happens alike in both answers being compared.
      if (!cipher["attachments"].is_array()) continue;
      for (json& attachment : cipher["attachments"]) attachment.erase("url");
    }
    // From the profile only the organizations are taken, so its other fields cannot make two
    // answers differ. Arrays compare in order, so a changed order counts as a change too.
    return json{{"folders", answer["folders"]},
                {"collections", answer["collections"]},
                {"ciphers", answer["ciphers"]},
                {"sends", answer["sends"]},
                {"organizations", answer["profile"]["organizations"]}};
  }

  static inline std::unique_ptr<test::DevServer> server_;
  static inline test::CommandResult first_;
};

TEST_F(DemoSeedTest, ManifestNamesEverythingItCreated) {
  ASSERT_EQ(first_.exitCode, 0) << first_.err;
  const json m = manifest();
  EXPECT_EQ(m.at("email").get<std::string>(), EMAIL);
  EXPECT_EQ(m.at("password").get<std::string>(), PASSWORD);
  std::vector<std::string> keys;
  for (const auto& [key, value] : m.items()) keys.push_back(key);
  // JSON objects here iterate in key order, which makes this sorted list exact: a key added to the
  // manifest fails the test just like a missing one.
  EXPECT_EQ(keys, (std::vector<std::string>{"collections", "email", "folders", "items", "organizationId", "password",
                                            "sendId", "userId"}));
  std::vector<std::string> items;
  for (const auto& [name, id] : m.at("items").items()) items.push_back(name);
  std::sort(items.begin(), items.end());
  // Ten names although the first run also made three extra logins: the manifest does not list
  // those.
  EXPECT_EQ(items, (std::vector<std::string>{"Bank", "Deploy key", "Email", "GitHub", "Jane Doe", "Old Forum",
                                             "Server Admin", "Shared Wiki", "Visa Card", "Wi-Fi"}));
  EXPECT_EQ(m.at("folders").size(), 2u);
  EXPECT_TRUE(m.at("folders").contains("Personal") && m.at("folders").contains("Work"));
  EXPECT_TRUE(m.at("collections").contains("Engineering") && m.at("collections").contains("Marketing"));
  EXPECT_FALSE(m.at("sendId").get<std::string>().empty());
}

TEST_F(DemoSeedTest, SyncThroughTheCoreDecryptsEveryItem) {
  ASSERT_EQ(first_.exitCode, 0) << first_.err;
  const json m = manifest();
  Reader reader(*server_);
  EXPECT_EQ(reader.store.snapshot().account->userId, m.at("userId").get<std::string>());
  const auto index = reader.store.snapshot().vault;
  const VaultData& vault = index->vault();
  // 10 + 3 = 13, counting the item in the trash and the one shared through the organization. It is
  // an ASSERT because the checks below are pointless on a partial vault.
  ASSERT_EQ(vault.ciphers.size(), 10u + EXTRA_LOGINS);
  // Covers the extra logins as well, which no later check looks at by name.
  for (const CipherView& view : vault.ciphers) EXPECT_FALSE(view.decryptionFailed) << view.id;

  const CipherView& github = item(vault, "GitHub");
  EXPECT_EQ(github.login->username, "octocat");
  // Only its presence is checked, so the seeder is free to choose the password.
  EXPECT_FALSE(github.login->password.empty());
  EXPECT_EQ(github.login->uris.at(0).uri, "https://github.com");
  EXPECT_EQ(github.login->totp, "JBSWY3DPEHPK3PXP");
  // Ties the two sources together: the id printed in the manifest must be the one a synced item
  // carries.
  EXPECT_EQ(github.folderId, id("folders", "Work"));
  EXPECT_TRUE(github.favorite);

  const CipherView& email = item(vault, "Email");
  EXPECT_EQ(email.login->username, "jane@example.com");
  // Stored without a scheme, unlike the GitHub address, and it must come back just so.
  EXPECT_EQ(email.login->uris.at(0).uri, "mail.example.com");
  EXPECT_EQ(email.folderId, id("folders", "Personal"));

  const CipherView& bank = item(vault, "Bank");
  EXPECT_EQ(bank.reprompt, CipherRepromptType::Password);
  EXPECT_TRUE(bank.favorite);
  EXPECT_FALSE(bank.login->username.empty() || bank.login->password.empty());

  const CipherView& admin = item(vault, "Server Admin");
  // Guards the indexing below, which also relies on the fields keeping their order.
  ASSERT_EQ(admin.fields.size(), 4u);
  EXPECT_EQ(admin.fields[0].type, FieldType::Text);
  EXPECT_EQ(admin.fields[1].type, FieldType::Hidden);
  EXPECT_EQ(admin.fields[2].type, FieldType::Boolean);
  // A boolean field carries its value as text.
  EXPECT_EQ(admin.fields[2].value, "true");
  EXPECT_EQ(admin.fields[3].type, FieldType::Linked);
  // A linked field is checked by the id it points to, not by a value.
  EXPECT_EQ(admin.fields[3].linkedId, 101);

  const CipherView& wiki = item(vault, "Shared Wiki");
  EXPECT_EQ(wiki.organizationId, m.at("organizationId").get<std::string>());
  // Compares the whole list, so membership in Marketing as well would fail.
  EXPECT_EQ(wiki.collectionIds, std::vector<std::string>{id("collections", "Engineering")});
  EXPECT_TRUE(item(vault, "Old Forum").inTrash());
  // Trashed items stay in the same list as the others, so this makes sure that "Old Forum" is the
  // only one.
  EXPECT_EQ(std::count_if(vault.ciphers.begin(), vault.ciphers.end(), [](const CipherView& v) { return v.inTrash(); }),
            1);

  const CardView& card = *item(vault, "Visa Card").card;
  EXPECT_EQ(card.brand, "Visa");
  EXPECT_EQ(card.cardholderName, "Jane Doe");
  EXPECT_EQ(card.number, "4111111111111111");
  EXPECT_EQ(card.code, "123");
  // Month and year are text, and the month has no leading zero: "03" would fail.
  EXPECT_EQ(card.expMonth, "3");
  EXPECT_EQ(card.expYear, "2030");

  const IdentityView& identity = *item(vault, "Jane Doe").identity;
  // These parts must be filled in; just the two names are pinned to exact values below.
  for (std::string_view key : {"title", "firstName", "lastName", "email", "phone", "address1", "city", "postalCode"}) {
    EXPECT_FALSE(identity.get(key).empty()) << key;
  }
  EXPECT_EQ(identity.get("firstName"), "Jane");
  EXPECT_EQ(identity.get("lastName"), "Doe");

  const CipherView& wifi = item(vault, "Wi-Fi");
  EXPECT_EQ(wifi.type, CipherType::SecureNote);
  // Shows that a note of several lines keeps its line breaks on the way through the server.
  EXPECT_NE(wifi.notes.find('\n'), std::string::npos);
  ASSERT_EQ(wifi.attachments.size(), 1u);
  EXPECT_EQ(wifi.attachments[0].fileName, "router.txt");
  // The synced item supplies the attachment's name and id; the content takes a download of its
  // own, using that id.
  const DownloadedAttachment router = reader.actions.downloadAttachment(wifi, wifi.attachments[0].id);
  const std::string routerText(router.data.begin(), router.data.end());
  // Three line breaks are the minimum, so the file's wording may change but not shrink to a line
  // or two.
  EXPECT_GE(std::count(routerText.begin(), routerText.end(), '\n'), 3) << routerText;

  const SshKeyView& ssh = *item(vault, "Deploy key").sshKey;
  // The space closes the key type, so a longer type name with the same beginning does not pass.
  EXPECT_TRUE(ssh.publicKey.starts_with("ssh-ed25519 ")) << ssh.publicKey;
  // Computed again from the public key, so a fingerprint belonging to another key is caught.
  EXPECT_EQ(ssh.keyFingerprint, sshFingerprint(ssh.publicKey));
  EXPECT_NE(ssh.privateKey.find("BEGIN OPENSSH PRIVATE KEY"), std::string::npos);

  // Exactly one, which also makes the index below valid.
  ASSERT_EQ(vault.sends.size(), 1u);
  EXPECT_EQ(vault.sends[0].id, m.at("sendId").get<std::string>());
  EXPECT_EQ(vault.sends[0].name, "Welcome note");
  ASSERT_TRUE(vault.sends[0].text);
  EXPECT_FALSE(vault.sends[0].text->text.empty());
}

TEST_F(DemoSeedTest, SecondRunSignsInAndChangesNothing) {
  ASSERT_EQ(first_.exitCode, 0) << first_.err;
  Reader reader(*server_);
  // Taken before the second run and compared after each of the two runs that follow.
  const json before = serverContent(reader);

  // Asks for 5 extra logins where the first run asked for 3: a seeder that topped up the account
  // would add two and fail the comparison.
  const test::CommandResult again = seed({"--extra-logins", "5"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // Equal down to the ids, so the second run must report the existing records and not new ones.
  EXPECT_EQ(json::parse(again.out), manifest());
  EXPECT_EQ(serverContent(reader), before);

  // The account exists but the password does not open it: the registration's refusal is the answer.
  const test::CommandResult wrong = seed({}, "not the password");
  // Tells a refused account (1) from a wrong command line (2).
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find("already taken"), std::string::npos) << wrong.err;
  EXPECT_EQ(serverContent(reader), before);
}

TEST_F(DemoSeedTest, RefusesIncompleteOrUnknownOptions) {
  // One case each for a missing password, a count that is no number and an unknown option.
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{ZANDREL_SEEDER_PATH, "--server", "http://127.0.0.1:1", "--email", "a@b.test"},
        std::vector<std::string>{ZANDREL_SEEDER_PATH, "--server", "http://127.0.0.1:1", "--email", "a@b.test",
                                 "--password", "p", "--extra-logins", "many"},
        std::vector<std::string>{ZANDREL_SEEDER_PATH, "--colour"}}) {
    // Bypasses `seed`, which would add the very options that are left out here.
    const test::CommandResult result = test::runCommand(argv);
    EXPECT_EQ(result.exitCode, 2) << argv.back();
    EXPECT_NE(result.err.find("usage: zandrel-demo-seed"), std::string::npos);
    // The usage text belongs on the error output; a script that reads the manifest from standard
    // output gets nothing it could mistake for one.
    EXPECT_TRUE(result.out.empty());
  }
}

}  // namespace
}  // namespace zandrel
