// The account and vault commands run as the real binary against the devserver (see
// SignedInCliTest).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "generators/totp.h"
#include "signed_in_cli_fixture.h"

namespace zandrel {
namespace {

const std::string& PASSWORD = test::kTestPassword;
// Serves as the secret of the GitHub login and as the account's two-step secret, so the tests can
// work out the expected codes with generateTotp.
const std::string TOTP_SECRET = "JBFHX9CSUMMI2IFV";

class AccountCommandsTest : public test::SignedInCliTest {
 protected:
  // Seeds four items before signing in, so the tests can read them without a sync of their own; an
  // item added later needs one. The ASSERT returns from this helper alone, which is why callers
  // wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  void signInWithItems(const std::string& email) {
    seeder_.registerAndSignIn(email);
    githubId_ = seeder_.addLogin("GitHub", "octo", "gh-password", TOTP_SECRET);
    // The two logins share a name but differ in username and password: a lookup by name is
    // ambiguous, while one by id shows in its result which was picked.
    twinIds_ = {seeder_.addLogin("Twin", "first", "one"), seeder_.addLogin("Twin", "second", "two")};
    noteId_ = seeder_.addNote("Recipes", "flour, water");
    const auto result = login(email);
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  // Keeps the order of the rows, so comparing the result also checks how the list is sorted.
  static std::vector<std::string> names(const nlohmann::json& rows) {
    std::vector<std::string> found;
    for (const auto& row : rows) found.push_back(row.at("name").get<std::string>());
    return found;
  }

  std::string githubId_;
  std::vector<std::string> twinIds_;
  std::string noteId_;
};

TEST_F(AccountCommandsTest, StatusSyncAndLogoutFollowTheStoredSignIn) {
  ASSERT_NO_FATAL_FAILURE(signInWithItems("status@example.test"));

  auto status = cli({"status", "--json"});
  ASSERT_EQ(status.exitCode, 0) << status.err;
  EXPECT_EQ(json(status)["loggedIn"], true);
  EXPECT_EQ(json(status)["email"], "status@example.test");
  EXPECT_EQ(json(status)["serverUrl"], server_.baseUrl());
  const std::string firstSync = json(status)["lastSync"];

  // The next process reaches the server with the tokens the login left in the secret store.
  const auto sync = cli({"sync"});
  ASSERT_EQ(sync.exitCode, 0) << sync.err;
  EXPECT_EQ(sync.out, "Vault synced\n");
  EXPECT_NE(json(cli({"status", "--json"}))["lastSync"], firstSync);

  const auto logout = cli({"logout"});
  ASSERT_EQ(logout.exitCode, 0) << logout.err;
  EXPECT_EQ(json(cli({"status", "--json"}))["loggedIn"], false);
  // The correct password is passed, so the refusal has to come from the missing sign-in and not
  // from the unlock.
  const auto list = cli({"list"}, PASSWORD + "\n");
  EXPECT_NE(list.exitCode, 0);
  EXPECT_EQ(list.err, "Not logged in\n");
  EXPECT_NE(cli({"sync"}).exitCode, 0);
}

TEST_F(AccountCommandsTest, LoginRefusesKeyDerivationSettingsOutOfBounds) {
  seeder_.registerAndSignIn("weak@example.test");
  // The seeder registers the account first; then the server is told to announce 5,000 iterations.
  // That is below the lower bound of 100,000, so the login must be refused, and the status check
  // at the end shows that no sign-in was stored.
  server_.reportKdf("weak@example.test", "prelogin", {{"kdf", 0}, {"kdfIterations", 5000}});
  const auto refused = login("weak@example.test");
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_EQ(refused.err,
            "This account's key derivation settings are unsafe: the number of PBKDF2 iterations is 5,000, but must be "
            "between 100,000 and 2,000,000. Change the account's key derivation (KDF) settings in the web vault, "
            "then log in again.\n");
  EXPECT_EQ(json(cli({"status", "--json"}))["loggedIn"], false);
}

TEST_F(AccountCommandsTest, ListsTheRowsOfASearchAndFilter) {
  ASSERT_NO_FATAL_FAILURE(signInWithItems("list@example.test"));
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> names;
  };
  // Each case pairs options with the names expected, in order. Search ignores case (GIT finds
  // GitHub) and also looks at the username (second) and the note text (flour). Given together,
  // both options must hold: the filter type:1 admits GitHub too, and the search for twin drops it.
  const std::vector<Case> cases = {
      {{}, {"GitHub", "Recipes", "Twin", "Twin"}},
      {{"--search", "GIT"}, {"GitHub"}},
      {{"--search", "second"}, {"Twin"}},
      {{"--search", "flour"}, {"Recipes"}},
      {{"--filter", "favorites"}, {"Recipes"}},
      {{"--filter", "type:2"}, {"Recipes"}},
      {{"--filter", "totp"}, {"GitHub"}},
      {{"--filter", "trash"}, {}},
      {{"--filter", "type:1", "--search", "twin"}, {"Twin", "Twin"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"list", "--json"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto result = cli(arguments, PASSWORD + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(names(json(result)), c.names) << testing::PrintToString(c.options);
  }

  const auto rows = json(cli({"list", "--json", "--search", "github"}, PASSWORD + "\n"));
  // The whole row is compared, so a field added to or dropped from the JSON fails the test; unset
  // values must be present as null.
  const nlohmann::json expected = {{"id", githubId_},     {"name", "GitHub"},      {"type", 1},
                                   {"subtitle", "octo"},  {"favorite", false},     {"organizationId", nullptr},
                                   {"folderId", nullptr}, {"deletedDate", nullptr}};
  EXPECT_EQ(rows, nlohmann::json::array({expected}));

  const auto plain = cli({"list", "--search", "github"}, PASSWORD + "\n");
  EXPECT_EQ(plain.out, "GitHub\tocto\t" + githubId_ + "\n");
}

TEST_F(AccountCommandsTest, GetsOneValueOrTheWholeItem) {
  ASSERT_NO_FATAL_FAILURE(signInWithItems("get@example.test"));

  EXPECT_EQ(cli({"get", "GitHub", "password"}, PASSWORD + "\n").out, "gh-password\n");
  EXPECT_EQ(cli({"get", "GitHub", "username"}, PASSWORD + "\n").out, "octo\n");
  EXPECT_EQ(cli({"get", noteId_, "notes"}, PASSWORD + "\n").out, "flour, water\n");
  EXPECT_EQ(cli({"get", twinIds_[1], "password"}, PASSWORD + "\n").out, "two\n") << "an id picks one of a name";

  // The code may change while the process runs. Computing it before and after gives the two
  // acceptable values, so a new time step between the calls does not fail the test.
  const auto before = generateTotp(TOTP_SECRET);
  const auto totp = cli({"get", "GitHub", "totp"}, PASSWORD + "\n");
  const auto after = generateTotp(TOTP_SECRET);
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(totp.out == before->code + "\n" || totp.out == after->code + "\n") << totp.out;

  const auto item = cli({"get", githubId_, "item", "--json"}, PASSWORD + "\n");
  ASSERT_EQ(item.exitCode, 0) << item.err;
  const auto view = json(item);
  EXPECT_EQ(view["id"], githubId_);
  EXPECT_EQ(view["name"], "GitHub");
  EXPECT_EQ(view["type"], 1);
  EXPECT_EQ(view["login"]["username"], "octo");
  EXPECT_EQ(view["login"]["password"], "gh-password");
  EXPECT_EQ(view["login"]["totp"], TOTP_SECRET);
  EXPECT_TRUE(view.contains("passwordHistory") && view.contains("revisionDate"));
}

TEST_F(AccountCommandsTest, RefusalsFailWithTheirMessage) {
  ASSERT_NO_FATAL_FAILURE(signInWithItems("refusals@example.test"));

  const auto twins = cli({"get", "Twin", "password"}, PASSWORD + "\n");
  EXPECT_NE(twins.exitCode, 0);
  EXPECT_EQ(twins.out, "");
  EXPECT_NE(twins.err.find("More than one item is named \"Twin\""), std::string::npos) << twins.err;
  // Both ids must appear in the error, so the caller can repeat the command with the one that is
  // meant.
  for (const auto& id : twinIds_) EXPECT_NE(twins.err.find(id), std::string::npos) << twins.err;

  const auto missing = cli({"get", "Nothing", "password"}, PASSWORD + "\n");
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_EQ(missing.err, "Item not found\n");

  const auto wrong = cli({"list"}, "not the password\n");
  EXPECT_NE(wrong.exitCode, 0);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "Invalid master password\n");

  // Without a password the command has to fail with standard output empty, so a script that
  // captures the output gets no stray text as the value.
  const auto noInput = cli({"get", "GitHub", "password"});
  EXPECT_NE(noInput.exitCode, 0);
  EXPECT_EQ(noInput.out, "");

  // A failed login over an existing sign-in has to leave that one in place.
  const auto badLogin = cli({"login", "--server", server_.baseUrl(), "--email", "refusals@example.test"}, "wrong\n");
  EXPECT_NE(badLogin.exitCode, 0);
  EXPECT_FALSE(badLogin.err.empty());
  EXPECT_EQ(json(cli({"status", "--json"}))["email"], "refusals@example.test") << "the stored sign-in stays";
}

TEST_F(AccountCommandsTest, TwoStepLoginTakesTheCodeFromInputNeverFromArguments) {
  const std::string email = "twostep@example.test";
  seeder_.registerAndSignIn(email);
  // Two methods are on offer, so the refusal below has to list both, each with the --provider
  // number that selects it.
  server_.setTwoFactor(email, {{"0", {{"secret", TOTP_SECRET}}}, {"1", nlohmann::json::object()}});

  const auto refused = login(email);
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.err.find("Two-step login required"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--provider 0  Authenticator app"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--provider 1  Email"), std::string::npos) << refused.err;
  EXPECT_EQ(json(cli({"status", "--json"}))["loggedIn"], false);

  EXPECT_NE(login(email, {"--provider", "0", "--code", "123456"}).exitCode, 0) << "--code is no longer taken";
  const auto notOffered = login(email, {"--provider", "3"}, "123456\n");
  EXPECT_NE(notOffered.err.find("does not offer that two-step method"), std::string::npos) << notOffered.err;

  // The letter keeps this input from ever equalling a real code, which has digits alone, so the
  // refusal does not depend on chance.
  const auto wrongCode = login(email, {"--provider", "0"}, "000000x\n");
  EXPECT_NE(wrongCode.exitCode, 0);
  EXPECT_NE(wrongCode.err.find("Invalid verification code\n"), std::string::npos) << wrongCode.err;

  const auto code = generateTotp(TOTP_SECRET);
  ASSERT_TRUE(code);
  // No --provider is given although two methods are on offer: the code must still be accepted as
  // the authenticator's.
  const auto accepted = login(email, {}, code->code + "\n");
  ASSERT_EQ(accepted.exitCode, 0) << accepted.err;
  EXPECT_EQ(json(cli({"status", "--json"}))["email"], email);
}

// With the vault timeout "Never" the stored key opens the vault without a password; an item that
// asks for the master password again still asks.
TEST_F(AccountCommandsTest, NeverTimeoutOpensWithoutAPasswordButKeepsTheRepromptGate) {
  {
    // The setting is written before the sign-in, and the block ends the life of the storage object
    // before the first CLI process works on the same data.
    SqliteStorage storage(dataDir_.path());
    storage.set(storage_key::Settings, R"({"vaultTimeout":-2})");
  }
  ASSERT_NO_FATAL_FAILURE(signInWithItems("never@example.test"));
  // Added after the login, so the sync below is needed before the CLI can list it.
  seeder_.addLogin("Guarded", "me", "guarded-password", "", CipherRepromptType::Password);
  ASSERT_EQ(cli({"sync"}).exitCode, 0);

  const auto list = cli({"list", "--json"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // GitHub, the two Twins, Recipes and Guarded make five.
  EXPECT_EQ(json(list).size(), 5u);
  EXPECT_EQ(cli({"get", "GitHub", "password"}).out, "gh-password\n");

  // No input, a wrong password and the right one are tried in turn. The username is then read
  // without any password, so the gate covers the secret and not each field of the item.
  EXPECT_NE(cli({"get", "Guarded", "password"}).exitCode, 0);
  EXPECT_EQ(cli({"get", "Guarded", "password"}, "wrong\n").err, "Invalid master password\n");
  EXPECT_EQ(cli({"get", "Guarded", "password"}, PASSWORD + "\n").out, "guarded-password\n");
  EXPECT_EQ(cli({"get", "Guarded", "username"}).out, "me\n");
}

}  // namespace
}  // namespace zandrel
