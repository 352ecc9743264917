// The settings screen's account changes against the bundled server, on real SQLite files: the
// master password change (and what a refused one leaves), the name, the account's deletion, PIN
// unlock with its restart choice, and the fingerprint phrase.
#include "accounts/account_actions.h"

#include <gtest/gtest.h>

#include <memory>

#include "api/organizations.h"
#include "crypto/encoding.h"
#include "generators/fingerprint.h"
#include "testsupport/app_installation.h"
#include "testsupport/cheap_kdf.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/error_text.h"
#include "testsupport/recording_http_client.h"
#include "vault/cipher_view.h"
#include "vault/vault_actions.h"

namespace zandrel {
namespace {

using test::DevServer;
using test::errorOf;

// Bound by reference to the shared test password, the one the fixture's sign-in relies on and the
// tests below use for the current password.
const std::string& PASSWORD = test::kTestPassword;
const std::string NEW_PASSWORD = "password1234";  // twelve characters and weak: only the length counts

class AccountActionsTest : public ::testing::Test {
 protected:
  // One server runs for the whole suite, because starting it per test would be slow. The tests
  // therefore share its accounts and its faults, and SetUp and TearDown keep them apart.
  static void SetUpTestSuite() { server_ = std::make_unique<DevServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    app_ = std::make_unique<test::AppInstallation>(server_->http(), server_->baseUrl());
    email_ = "settings" + std::to_string(++accounts_) + "@example.com";
    app_->registerAccount(email_);
    app_->signIn(email_);
  }

  // A fault that a failed test did not use up would otherwise hit the next test's requests.
  void TearDown() override { server_->clearFaults(); }

  AccountActions& actions() { return app_->core().accountActions(); }
  AppState state() { return app_->state(); }
  // Counts what the installation's recording client saw, so a test can show that a refusal
  // happened before anything was sent.
  std::size_t requestsTo(std::string_view method, std::string_view path) {
    return app_->http.matching(method, path).size();
  }

  // The password is derived from the name, "Bank" giving "Bank secret", so a later check can work
  // out the expected secret from the decrypted item alone.
  void addLogin(const std::string& name) {
    CipherView item = newCipherView(CipherType::Login);
    item.name = name;
    item.login->password = name + " secret";
    app_->core().vaultActions().saveCipher(item, {});
  }

  static std::unique_ptr<DevServer> server_;
  static int accounts_;
  std::unique_ptr<test::AppInstallation> app_;
  std::string email_;
};

std::unique_ptr<DevServer> AccountActionsTest::server_;
int AccountActionsTest::accounts_ = 0;

TEST_F(AccountActionsTest, AChangedMasterPasswordSignsInAgainAndOpensTheWholeVault) {
  addLogin("Bank");
  addLogin("Mail");
  app_->core().vaultActions().saveFolder(std::nullopt, "Finance");
  // Enabled without the lock on restart, so a missing PIN at the end can only be put down to the
  // logout.
  actions().enablePin("2468", false);

  actions().changeMasterPassword({PASSWORD, NEW_PASSWORD, NEW_PASSWORD, "a new hint"});
  EXPECT_EQ(state().status, status::LoggedOut);
  EXPECT_TRUE(app_->core().local().loadAccounts().empty()) << "the account is no longer stored";
  EXPECT_EQ(app_->toastMessages().back(), "Master password changed. Please log in again.");

  // The old password is tried first, while nobody is signed in, to show that the server itself now
  // refuses it.
  EXPECT_EQ(errorOf([&] { app_->signIn(email_, PASSWORD); }), "Username or password is incorrect. Try again.");
  app_->signIn(email_, NEW_PASSWORD);
  ASSERT_EQ(state().status, status::Unlocked);
  const VaultData& vault = state().vault->vault();
  ASSERT_EQ(vault.ciphers.size(), 2u);
  // Reading the secrets back shows that the key obtained with the new password still opens items
  // encrypted before the change.
  for (const CipherView& item : vault.ciphers) EXPECT_EQ(item.login->password, item.name + " secret");
  ASSERT_EQ(vault.folders.size(), 1u);
  EXPECT_EQ(vault.folders[0].name, "Finance");
  EXPECT_FALSE(app_->core().pins().canUnlockWithPin()) << "the PIN went with the logout";

  // Signing in went through the server. Locking and unlocking checks the record stored on this
  // device against the new password as well.
  app_->store().lock();
  app_->store().unlockWithPassword(NEW_PASSWORD);
  EXPECT_EQ(state().status, status::Unlocked);
}

TEST_F(AccountActionsTest, APasswordChangeChecksTheNewPasswordThenTheCurrentOneBeforeAsking) {
  struct Case {
    MasterPasswordChange change;
    std::string message;
  };
  // A length counted in bytes would accept this, since 22 is above the minimum of 12.
  const std::string elevenAccented = "ééééééééééé";  // 22 bytes, 11 characters
  // Most rows break several rules at once, and the message shows which check comes first. The
  // first row has a wrong current password, a short new one and a differing confirmation, and the
  // length wins. The third has the right length, so the confirmation is reported before the wrong
  // current password. The last fails on the current password alone.
  for (const Case& c : {
           Case{{"wrong", "short", "wrong too", ""}, "Master password must be at least 12 characters long."},
           Case{{PASSWORD, elevenAccented, elevenAccented, ""}, "Master password must be at least 12 characters long."},
           Case{{"wrong", NEW_PASSWORD, "password123", ""}, "Master password confirmation does not match."},
           Case{{"wrong", NEW_PASSWORD, NEW_PASSWORD, ""}, "Current master password is incorrect."},
       }) {
    EXPECT_EQ(errorOf([&] { actions().changeMasterPassword(c.change); }), c.message);
  }
  // The row with the wrong current password is included here: it too is refused without the change
  // being posted.
  EXPECT_EQ(requestsTo("POST", "/api/accounts/password"), 0u);
  EXPECT_EQ(state().status, status::Unlocked);
}

TEST_F(AccountActionsTest, APasswordChangeTheServerRefusesLeavesEverythingAsItWas) {
  const AccountRecord before = *state().account;
  // The server's own message has to reach the caller unchanged, so the fault carries a text that
  // the client could not have made up.
  server_->addFault({{"method", "POST"},
                     {"path", "/api/accounts/password"},
                     {"status", 400},
                     {"body", {{"message", "The server is not taking changes."}}},
                     {"count", 1}});
  EXPECT_EQ(errorOf([&] {
              actions().changeMasterPassword({PASSWORD, NEW_PASSWORD, NEW_PASSWORD, ""});
            }),
            "The server is not taking changes.");

  EXPECT_EQ(state().status, status::Unlocked);
  // Read from storage and not from the state, so a record written before the server's refusal
  // would be noticed.
  const AccountRecord after = *app_->core().local().loadAccount(before.userId);
  EXPECT_EQ(after.protectedUserKey, before.protectedUserKey);
  EXPECT_EQ(after.localPasswordHash, before.localPasswordHash);
  app_->store().lock();
  // Three separate proofs follow: the stored record still opens with the old password, the session
  // still syncs, and the server still accepts a sign-in.
  app_->store().unlockWithPassword(PASSWORD);
  app_->core().sync().sync(true);
  app_->signIn(email_, PASSWORD);
  EXPECT_EQ(state().status, status::Unlocked) << "the server still takes the old password";
}

TEST_F(AccountActionsTest, TheNameIsSavedWithTheHintTheServerHasAndARefusedOneChangesNothing) {
  const std::string hinted = "hinted" + email_;
  // This account is registered with a hint so that the request below can show the hint being
  // carried along.
  app_->core().signIn().registerAccount({hinted, "", PASSWORD, "my hint", test::kCheapServerKdf});
  app_->signIn(hinted);

  actions().updateProfile("Ada Lovelace");
  // The whole body is compared as text, order of keys included. The hint was never passed to
  // updateProfile, so it must have been fetched or kept by the code under test.
  EXPECT_EQ(test::bodyTextOf(app_->http.matching("PUT", "/api/accounts/profile").back()),
            R"({"culture":"en-US","name":"Ada Lovelace","masterPasswordHint":"my hint"})");
  EXPECT_EQ(state().account->name, "Ada Lovelace");
  // Kept in a variable because state() returns a copy: looping over a member of the temporary
  // would leave the loop with a destroyed list.
  const AppState saved = state();
  for (const AccountSummary& summary : saved.accounts) {
    if (summary.userId == saved.account->userId) {
      EXPECT_EQ(summary.name, "Ada Lovelace");
    }
  }
  EXPECT_EQ(app_->toastMessages().back(), "Account saved");

  // Only the fact of an error is checked, not its wording, so the test does not depend on which
  // side refuses the 51 letters.
  const std::string tooLong(51, 'n');
  EXPECT_NE(errorOf([&] { actions().updateProfile(tooLong); }), "no error");
  EXPECT_EQ(state().account->name, "Ada Lovelace");
  // The sync brings the profile back from the server, which shows that the refused name was not
  // stored there either.
  app_->core().sync().sync(true);
  EXPECT_EQ(state().account->name, "Ada Lovelace") << "the server kept the saved name";
}

TEST_F(AccountActionsTest, DeletingTheAccountNeedsItsPasswordAndSignsItOut) {
  EXPECT_NE(errorOf([&] { actions().deleteAccount("not the password"); }), "no error");
  EXPECT_EQ(state().status, status::Unlocked);

  actions().deleteAccount(PASSWORD);
  EXPECT_EQ(state().status, status::LoggedOut);
  EXPECT_EQ(app_->toastMessages().back(), "Your account has been deleted");
  // Being logged out would also follow from a local removal. The failing sign-in shows that the
  // server no longer has the account.
  EXPECT_NE(errorOf([&] { app_->signIn(email_, PASSWORD); }), "no error");
}

TEST_F(AccountActionsTest, APinFromTheSettingsSurvivesARestartOnlyWhenAllowed) {
  EXPECT_EQ(errorOf([&] { actions().enablePin("123", false); }), "PIN must be at least 4 characters");
  EXPECT_TRUE(state().settings.pinLockOnRestart()) << "a refused PIN saves no choice";
  EXPECT_FALSE(app_->core().pins().canUnlockWithPin());

  // The second pass replaces the PIN of the first. With true, the restart makes the PIN unusable
  // until the master password has been given once; with false, the PIN opens the vault directly
  // after the restart.
  for (const bool lockOnRestart : {true, false}) {
    // Both have exactly four characters, the shortest length allowed. The spaces show that nothing
    // is trimmed, and the ß that letters outside ASCII work.
    const std::string pin = lockOnRestart ? "    " : "ab-ß";  // a secret, not a number
    actions().enablePin(pin, lockOnRestart);
    EXPECT_EQ(state().settings.pinLockOnRestart(), lockOnRestart);
    EXPECT_EQ(app_->toastMessages().back(), "PIN unlock enabled");
    app_->restart();
    EXPECT_EQ(app_->core().pins().canUnlockWithPin(), !lockOnRestart) << lockOnRestart;
    // One unlock with the master password makes the PIN usable again, and the lock then gives it
    // something to open.
    if (lockOnRestart) {
      app_->store().unlockWithPassword(PASSWORD);
      app_->store().lock();
    }
    app_->core().pins().unlockWithPin(pin);
    EXPECT_EQ(state().status, status::Unlocked);
  }

  actions().disablePin();
  EXPECT_EQ(app_->toastMessages().back(), "PIN unlock disabled");
  EXPECT_FALSE(app_->core().pins().canUnlockWithPin());
}

TEST_F(AccountActionsTest, TheFingerprintPhraseComesFromTheAccountsOwnKeyPair) {
  const std::string userId = state().account->userId;
  const auto phrase = actions().fingerprintPhrase();
  ASSERT_TRUE(phrase);
  // The expected phrase is computed from the public key the server hands out, so the phrase shown
  // matches what another member would see.
  EXPECT_EQ(*phrase, fingerprintPhrase(userId, fromBase64(api::memberPublicKey(app_->core().api(), userId))));

  // The private key can come from the stored sync answer or from the account record, so both are
  // emptied before a missing phrase can be expected.
  app_->core().local().saveSync(userId, "{}");
  app_->store().updateAccount([](AccountRecord& record) { record.encPrivateKey.reset(); });
  EXPECT_EQ(actions().fingerprintPhrase(), std::nullopt);
}

}  // namespace
}  // namespace zandrel
