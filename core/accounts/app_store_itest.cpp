// The store's account lifecycle against the real devserver, on real SQLite files: sign-in, lock
// and unlock by password and PIN, restarts, automatic unlock, several accounts, sync failures and
// an expired session.
#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "accounts/page_state.h"
#include "platform/curl_http_client.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/error_text.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;

// The direct password unlocks and logins below pass this same value, so it must stay the password
// the test installation registers and signs in accounts with.
const std::string& PASSWORD = test::kTestPassword;

// GoogleTest builds a new fixture for each test, so no account, setting or server fault carries
// over from one test to the next. The member order matters: `app` is constructed from `http` and
// the server's address, so it comes last and is destroyed first.
class AppStoreTest : public ::testing::Test {
 protected:
  void registerUser(const std::string& email) { app.registerAccount(email); }

  test::DevServer server{test::DevServerOptions{3600}};
  CurlHttpClient http;
  test::AppInstallation app{http, server.baseUrl()};
};

// Each refused or skipped unlock is followed by a status check and then by an unlock with the
// right password, which shows that the failed attempt left the account usable.
TEST_F(AppStoreTest, SignInLockUnlockAndRestart) {
  registerUser("life@example.test");
  app.signIn("life@example.test");
  auto state = app.state();
  EXPECT_EQ(state.status, status::Unlocked);
  ASSERT_TRUE(state.account);
  EXPECT_TRUE(state.account->lastSync) << "the sign-in synced";
  EXPECT_TRUE(app.core().local().loadSync(state.account->userId));

  app.store().lock();
  EXPECT_EQ(app.state().status, status::Locked);
  EXPECT_FALSE(app.state().ring);
  // FAIL() records the failure and returns from the test, so the catch block runs only for the
  // exception of the refused unlock. This form is used where the message matters, since
  // EXPECT_THROW checks the type alone.
  try {
    app.store().unlockWithPassword("wrong password");
    FAIL() << "a wrong password unlocked";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Invalid master password");
  }
  EXPECT_EQ(app.state().status, status::Locked);
  app.store().unlockWithPassword(PASSWORD);
  EXPECT_EQ(app.state().status, status::Unlocked);

  app.restart();  // restart: starts locked, the vault timeout is not "Never"
  app.store().tryAutoUnlock();
  EXPECT_EQ(app.state().status, status::Locked);
  app.store().unlockWithPassword(PASSWORD);
  EXPECT_EQ(app.state().status, status::Unlocked);
}

// Relies on the default of `pinLockOnRestart`, which the next two tests turn off. With the
// default, a restart suspends the PIN without deleting it: a password unlock makes the same digits
// work again, with no second setPin.
TEST_F(AppStoreTest, PinThatMustNotSurviveARestart) {
  registerUser("pin@example.test");
  app.signIn("pin@example.test");
  app.core().pins().setPin("2468");
  app.store().lock();
  ASSERT_TRUE(app.core().pins().canUnlockWithPin());
  try {
    app.core().pins().unlockWithPin("1111");
    FAIL() << "a wrong PIN unlocked";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Invalid PIN");
  }
  app.core().pins().unlockWithPin("2468");
  EXPECT_EQ(app.state().status, status::Unlocked);

  app.restart();
  EXPECT_FALSE(app.core().pins().canUnlockWithPin()) << "only the master password after a restart";
  app.store().unlockWithPassword(PASSWORD);
  app.store().lock();
  EXPECT_TRUE(app.core().pins().canUnlockWithPin()) << "the password unlock brought the PIN back";
  app.core().pins().unlockWithPin("2468");
  EXPECT_EQ(app.state().status, status::Unlocked);
}

TEST_F(AppStoreTest, PinKeptAcrossRestartsWhenAllowed) {
  registerUser("pin2@example.test");
  app.signIn("pin2@example.test");
  app.core().settings().updateSettings({{"pinLockOnRestart", false}});
  app.core().pins().setPin("1357");
  app.restart();
  ASSERT_TRUE(app.core().pins().canUnlockWithPin());
  app.core().pins().unlockWithPin("1357");
  EXPECT_EQ(app.state().status, status::Unlocked);

  // Passing nullopt removes the PIN. The old digits are then refused with a message of their own
  // and not with "Invalid PIN", so a missing PIN is told apart from a wrong one.
  app.core().pins().setPin(std::nullopt);
  app.store().lock();
  EXPECT_FALSE(app.core().pins().canUnlockWithPin());
  try {
    app.core().pins().unlockWithPin("1357");
    FAIL();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "PIN unlock is not set up");
  }
}

// Five wrong PINs in a row log out, however the guesses are spread over restarts; an unlock in
// between starts the count again.
TEST_F(AppStoreTest, WrongPinsCountAcrossRestartsUntilTheFifthLogsOut) {
  registerUser("guesses@example.test");
  app.signIn("guesses@example.test");
  app.core().settings().updateSettings({{"pinLockOnRestart", false}});
  app.core().pins().setPin("1357");
  // Copied now because the logout at the end removes the account from the state, while the storage
  // key of the counter is still needed after it.
  const std::string userId = app.state().account->userId;
  const auto guess = [&](int times) {
    // Accepts any exception, so a logout that came too early would pass unnoticed here; the status
    // check after the last call is what rules it out.
    for (int i = 0; i < times; ++i) EXPECT_THROW(app.core().pins().unlockWithPin("0000"), std::exception);
  };
  app.store().lock();
  // Four wrong PINs, one short of the limit. If the password unlock that follows did not reset the
  // count, the next wrong PIN would already be the fifth.
  guess(4);
  app.store().unlockWithPassword(PASSWORD);
  app.store().lock();
  // Two guesses before the restart and two after it make four, so the account is still only
  // locked. The single guess after that is the fifth; if the count were lost in the restart, it
  // would be just the third.
  guess(2);
  app.restart();
  guess(2);
  EXPECT_EQ(app.state().status, status::Locked);
  try {
    app.core().pins().unlockWithPin("0000");
    FAIL() << "the fifth wrong PIN was only refused";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Too many invalid PIN attempts. Logging out.");
  }
  EXPECT_EQ(app.state().status, status::LoggedOut);
  EXPECT_FALSE(app.store().local().storage().get(storage_key::failedPinAttempts(userId))) << "nothing of it stays";
}

// Follows the auto-unlock key through both directions of the setting: choosing Never puts it in
// the account record, and the vault then opens at start without a password; choosing a timed value
// removes it again.
TEST_F(AppStoreTest, NeverTimeoutOpensTheVaultAtStartAndLeavingItDropsTheKey) {
  registerUser("never@example.test");
  app.signIn("never@example.test");
  app.core().settings().updateSettings({{"vaultTimeout", vault_timeout::Never}});
  auto userId = app.state().account->userId;
  EXPECT_TRUE(app.state().account->autoUnlockKey);

  app.restart();
  app.store().tryAutoUnlock();
  // Lets the background sync of the unlock finish before the settings change below, so that the
  // two do not overlap.
  app.store().waitForBackgroundWork();
  EXPECT_EQ(app.state().status, status::Unlocked);

  app.core().settings().updateSettings({{"vaultTimeout", 15}});
  // Looks in the secret store itself and not in the account record, since a key left there would
  // outlive the setting. The restart after it shows the effect: with no key, the automatic unlock
  // leaves the vault locked.
  EXPECT_FALSE(app.secrets.get({std::string(secret_kind::AutoUnlockKey), userId}));
  app.restart();
  app.store().tryAutoUnlock();
  EXPECT_EQ(app.state().status, status::Locked);
}

TEST_F(AppStoreTest, FailedSyncsLeaveTheStoredAnswerAlone) {
  registerUser("sync@example.test");
  app.signIn("sync@example.test");
  auto userId = app.state().account->userId;
  auto stored = app.core().local().loadSync(userId);

  struct Case {
    int status;
    nlohmann::json body;
    std::string message;
  };
  // Two ways to fail: an error status, whose server message is shown to the user as it is, and a
  // 200 whose body cannot be used, for which the client has its own message.
  for (const auto& c :
       {Case{500, nlohmann::json::object({{"message", "Database unavailable"}}), "Database unavailable"},
        Case{200, "this is not json", "The server's sync answer is not usable"}}) {
    // A count of 1 spends the fault on a single request, so each round fails once and the sync
    // after the loop reaches the real answer.
    server.addFault({{"method", "GET"}, {"path", "/api/sync"}, {"status", c.status}, {"body", c.body}, {"count", 1}});
    EXPECT_ANY_THROW(app.core().sync().sync());
    // Compares the whole stored answer with the one read before the loop, so neither a partial
    // write nor a deletion would pass.
    EXPECT_EQ(app.core().local().loadSync(userId), stored);
    EXPECT_EQ(app.toastMessages().back(), c.message);
    // A failed sync must clear this flag too, or the state would go on reporting a sync that has
    // ended.
    EXPECT_FALSE(app.state().syncing);
    EXPECT_EQ(app.state().status, status::Unlocked);
  }
  app.core().sync().sync();
  EXPECT_EQ(app.toastMessages().back(), "Vault synced");
}

TEST_F(AppStoreTest, RefusedRenewalEndsTheSession) {
  registerUser("expired@example.test");
  app.signIn("expired@example.test");
  // Added after the sign-in, so the one refusal is left for the renewal. `invalid_grant` is the
  // OAuth 2.0 error for a refresh token that is no longer accepted, which no retry can mend; so
  // the account is logged out and its record removed, not merely locked.
  server.addFault({{"method", "POST"},
                   {"path", "/identity/connect/token"},
                   {"status", 400},
                   {"body", R"({"error":"invalid_grant"})"},
                   {"count", 1}});
  app.clock.advance(2h);  // the access token is now due for renewal

  EXPECT_ANY_THROW(app.core().sync().sync(true));

  auto state = app.state();
  EXPECT_EQ(state.status, status::LoggedOut);
  EXPECT_FALSE(state.account);
  EXPECT_TRUE(app.core().local().loadAccounts().empty());
  // Stops the test here if there is no toast, because front() on an empty vector is undefined.
  ASSERT_FALSE(state.toasts.empty());
  EXPECT_EQ(state.toasts.front().message, "Your session has expired. Please log in again.");
}

TEST_F(AppStoreTest, SeveralAccountsSwitchAndLogOut) {
  for (int i = 0; i < kMaxAccounts; ++i) {
    auto email = "user" + std::to_string(i) + "@example.test";
    registerUser(email);
    // The first sign-in starts with no account at all; each later one has to leave the active
    // account first. Accounts keep the order of their sign-in, so index 1 below is user1.
    if (i > 0) app.store().beginAddAccount();
    app.signIn(email);
  }
  auto state = app.state();
  ASSERT_EQ(state.accounts.size(), 5u);
  EXPECT_EQ(state.account->email, "user4@example.test");

  // At the limit this call does not throw: it shows a toast and leaves the open vault in front.
  // The sign-in further down meets the same limit separately and reports it by throwing.
  app.store().beginAddAccount();
  EXPECT_EQ(app.toastMessages().back(), "You can have up to 5 accounts");
  EXPECT_EQ(app.state().status, status::Unlocked) << "the vault stays as it was";
  registerUser("user5@example.test");
  EXPECT_EQ(test::errorOf([&] { app.signIn("user5@example.test"); }), "You can have up to 5 accounts");
  EXPECT_EQ(app.state().accounts.size(), 5u);

  // `state` is the snapshot taken before the refused attempts. Its ids still hold because those
  // attempts changed no account.
  app.store().switchAccount(state.accounts[1].userId);
  EXPECT_EQ(app.state().account->email, "user1@example.test");
  EXPECT_EQ(app.state().status, status::Locked);

  // Logs out user1 while it is locked. Of user0, user2, user3 and user4, the first comes to the
  // front, and it too must be unlocked with its password.
  app.store().logout();
  state = app.state();
  EXPECT_EQ(state.accounts.size(), 4u);
  EXPECT_EQ(state.account->email, "user0@example.test") << "the first remaining account";
  EXPECT_EQ(state.status, status::Locked);
}

TEST_F(AppStoreTest, ChangesLandInTheAccountTheyWereMadeFor) {
  registerUser("first@example.test");
  registerUser("second@example.test");
  app.signIn("first@example.test");
  const std::string first = app.state().account->userId;
  // A change to the decrypted vault alone.
  const auto addFolder = [](const std::string& name) {
    // An AcceptedChange has two halves, one for the text of the stored sync answer and one for the
    // decrypted vault. The first does nothing here, so a folder can only be seen if the second
    // reached the open vault. The name is captured by value, as the change may be kept after this
    // lambda returns.
    return AcceptedChange{[](std::string&) {},
                          [name](VaultData& vault) {
                            vault.folders.push_back(FolderView{name, name, ""});
                          }};
  };
  const auto folderNames = [&] {
    std::vector<std::string> names;
    for (const FolderView& folder : app.state().vault->vault().folders) names.push_back(folder.name);
    return names;
  };
  const auto markStored = [](std::string& text) {
    Json answer = Json::parse(text);
    answer["marked"] = true;
    text = answer.dump();
  };
  const auto isMarked = [&](const std::string& userId) {
    // The stored answer takes a change in the background after applyAcceptedChange returns, so
    // reading it without this wait could still find the old text.
    app.store().waitForBackgroundWork();
    return Json::parse(app.core().local().loadSync(userId).value()).contains("marked");
  };

  // A sync whose answer differs from the stored one builds a new key ring; a change answered
  // afterwards still belongs in this vault.
  std::string stored = app.core().local().loadSync(first).value();
  // Makes the stored answer differ from the server's. Without the mark the sync would find nothing
  // new, write nothing and keep the key ring, and the check that follows would fail.
  markStored(stored);
  app.core().local().saveSync(first, stored);
  const auto ringBefore = app.state().ring;
  app.core().sync().sync(true);
  ASSERT_NE(app.state().ring, ringBefore);
  app.store().applyAcceptedChange(first, addFolder("after a sync"));
  EXPECT_EQ(folderNames(), std::vector<std::string>{"after a sync"});

  // Another account in front: the first one's stored answer still takes its change, the vault
  // open now does not.
  app.store().beginAddAccount();
  app.signIn("second@example.test");
  const std::string second = app.state().account->userId;
  // Combines both halves to tell them apart: the mark belongs in the first account's stored
  // answer, and the folder must be dropped because the second account's vault is the open one.
  app.store().applyAcceptedChange(first, {markStored, addFolder("while switched").vault});
  EXPECT_TRUE(isMarked(first));
  EXPECT_FALSE(isMarked(second));
  EXPECT_TRUE(folderNames().empty());

  // Back to the first account, locked: nothing to change until it is open again.
  app.store().switchAccount(first);
  app.store().applyAcceptedChange(first, addFolder("while locked"));
  app.store().unlockWithPassword(PASSWORD);
  EXPECT_TRUE(folderNames().empty());
  // The unlock's own sync brings the server's vault, which never had these local-only folders; a
  // change accepted after it began would be laid over its answer, one before it began not.
  app.store().waitForBackgroundWork();
  app.store().applyAcceptedChange(first, addFolder("unlocked again"));
  EXPECT_EQ(folderNames(), std::vector<std::string>{"unlocked again"});
}

TEST_F(AppStoreTest, ClipboardIsClearedOnlyWhileItStillHoldsTheCopy) {
  // The shortest delay the settings offer.
  app.core().settings().updateSettings({{"clearClipboard", 10}});
  // The label becomes part of the toast; the copy without one further down says just "Copied".
  app.core().clipboard().copy("first secret", "Password");
  EXPECT_EQ(app.toastMessages().back(), "Password copied");
  // The clipboard timer is waited for in real time; advancing `app.clock` as other tests do would
  // not replace this sleep.
  std::this_thread::sleep_for(10s);
  // The timer runs on the scheduler's thread, which a busy machine may start late.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::string(app.clipboard.readText().value()) != "" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(std::string(app.clipboard.readText().value()), "");

  app.core().clipboard().copy("second secret");
  EXPECT_EQ(app.toastMessages().back(), "Copied");
  app.clipboard.writeText("copied elsewhere");
  // That nothing happens cannot be polled for, so this waits half a second past the 10 s delay and
  // then checks that the foreign text is still there.
  std::this_thread::sleep_for(10500ms);
  EXPECT_EQ(std::string(app.clipboard.readText().value()), "copied elsewhere");
}

TEST_F(AppStoreTest, LockAndLogoutClearTheCopyUnlessSomethingElseWasCopied) {
  registerUser("clip@example.test");
  app.signIn("clip@example.test");
  app.core().settings().updateSettings({{"clearClipboard", 0}});  // no timer: only the events below
  const auto clipboardText = [&] { return std::string(app.clipboard.readText().value()); };

  app.core().clipboard().copy("secret one");
  app.store().lock();
  EXPECT_EQ(clipboardText(), "");

  app.store().unlockWithPassword(PASSWORD);
  app.core().clipboard().copy("secret two");
  // Replaces the copied secret from outside, so the lock finds text that is not its own and must
  // leave it alone.
  app.clipboard.writeText("copied elsewhere");
  app.store().lock();
  EXPECT_EQ(clipboardText(), "copied elsewhere");

  app.store().unlockWithPassword(PASSWORD);
  app.core().clipboard().copy("secret four");
  app.store().logout();
  EXPECT_EQ(clipboardText(), "");
}

// The core keeps the timeout without the window's timer, and a desktop lock or sleep locks a vault
// with a timed timeout but not one the user chose to keep open.
TEST_F(AppStoreTest, TheCoreLocksAnIdleVaultAndFollowsTheDesktopLocking) {
  registerUser("idle@example.test");
  app.signIn("idle@example.test");
  InactivityLock& idle = app.core().inactivityLock();
  app.core().settings().updateSettings({{"vaultTimeout", 1}});
  // Starts the idle time at the current reading of the test clock. The timeout is in minutes: at
  // 59 s the check leaves the vault open, and one second more makes the full 60 s and locks it.
  app.store().touch();
  app.clock.advance(59s);
  idle.check();
  EXPECT_EQ(app.state().status, status::Unlocked);
  app.clock.advance(1s);
  idle.check();
  EXPECT_EQ(app.state().status, status::Locked);

  app.store().unlockWithPassword(PASSWORD);
  app.core().settings().updateSettings({{"vaultTimeout", vault_timeout::OnRestart}});
  idle.sessionLocked();
  EXPECT_EQ(app.state().status, status::Unlocked);
  // The desktop lock carries out the chosen timeout action, so with "logout" it ends the session
  // where the default action would only lock.
  app.core().settings().updateSettings({{"vaultTimeout", 15}, {"timeoutAction", "logout"}});
  idle.sessionLocked();
  EXPECT_EQ(app.state().status, status::LoggedOut);
  app.store().timeoutNow();  // a late second timer: nothing left to log out
  EXPECT_EQ(app.state().status, status::LoggedOut);
}

TEST_F(AppStoreTest, ObserversHearWhichFieldsChanged) {
  std::vector<std::string> heard;
  std::mutex mutex;
  app.store().subscribe([&](const std::vector<std::string_view>& fields) {
    // The store calls observers on the thread that made the change. The test therefore takes this
    // mutex itself only after both actions: holding it earlier would block the observer on the
    // same thread.
    std::lock_guard lock(mutex);
    for (auto field : fields) heard.emplace_back(field);
  });
  app.store().touch();
  app.core().settings().updateSettings({{"theme", "light"}});
  std::lock_guard lock(mutex);
  // The exact list also proves that each action reported one field, once, and in the order the
  // actions ran.
  EXPECT_EQ(heard, (std::vector<std::string>{"lastActivity", "settings"}));
  EXPECT_EQ(app.state().settings.theme(), "light");
  EXPECT_EQ(app.core().local().loadSettings().theme(), "light");
}

TEST_F(AppStoreTest, ARefusedSettingsChangeChangesNothing) {
  app.core().settings().updateSettings({{"theme", "light"}});
  // The theme is valid and only the delay of 7 is not, so this shows that a patch is applied whole
  // or not at all, both in the state and in the stored settings.
  EXPECT_THROW(app.core().settings().updateSettings({{"theme", "dark"}, {"clearClipboard", 7}}), std::invalid_argument);
  EXPECT_EQ(app.state().settings.theme(), "light");
  EXPECT_EQ(app.state().settings.clearClipboard(), 0);
  EXPECT_EQ(app.core().local().loadSettings().theme(), "light");
}

}  // namespace
}  // namespace zandrel

namespace zandrel {
namespace {

TEST_F(AppStoreTest, TwoStepLoginDerivesOnceAndThePageSeesNoSecrets) {
  registerUser("twostep@example.test");
  server.setTwoFactor("twostep@example.test", {{"1", nlohmann::json::object()}});
  SignInFlow& flow = app.core().signIn();

  // The odd case and the trailing space are deliberate: the login must fold them to the same
  // address as the later calls, or the key derived here could not be reused by them.
  auto outcome = flow.login("TwoStep@Example.test ", PASSWORD, std::nullopt);
  ASSERT_TRUE(outcome.twoFactor);
  EXPECT_EQ(outcome.twoFactor->providers(), std::vector<int>{1});
  flow.sendEmailLoginCode("twostep@example.test", PASSWORD);
  auto code = server.outbox("twostep@example.test").back()["code"].get<std::string>();

  try {
    flow.login("twostep@example.test", PASSWORD, TwoFactorAnswer{1, "000000", false});
    FAIL() << "a wrong code signed in";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Invalid verification code");
  }
  outcome = flow.login("twostep@example.test", PASSWORD, TwoFactorAnswer{1, code, false});
  EXPECT_FALSE(outcome.twoFactor);
  app.store().waitForBackgroundWork();
  EXPECT_EQ(app.state().status, status::Unlocked);
  // Counts over the whole flow: the first login, the request for the code, the wrong code and the
  // right one share a single prelogin request.
  EXPECT_EQ(app.http.matching("POST", "/identity/accounts/prelogin").size(), 1u) << "one key derivation";

  // Searches the serialized page state as text, so a secret is found under whatever field name it
  // might appear.
  auto page = pageState(app.state()).dump();
  auto account = app.state().account;
  EXPECT_EQ(page.find(std::string(account->tokens->accessToken)), std::string::npos);
  EXPECT_EQ(page.find(std::string(account->tokens->refreshToken)), std::string::npos);
  EXPECT_EQ(page.find(account->protectedUserKey), std::string::npos);
}

// The hint goes to the address as the user typed it (trimmed): a login folds the letter case, the
// hint request does not.
TEST_F(AppStoreTest, PasswordHintIsAskedForTheAddressAsTyped) {
  registerUser("hint@example.test");
  app.core().signIn().requestPasswordHint(" Hint@Example.TEST\t");
  const auto requests = app.http.matching("POST", "/api/accounts/password-hint");
  // Stops the test unless there is exactly one request, because the next line reads requests[0].
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(test::bodyTextOf(requests[0])).at("email"), "Hint@Example.TEST");
  EXPECT_EQ(server.outbox("hint@example.test").size(), 1u);
}

}  // namespace
}  // namespace zandrel
