// Protected items stay closed to the window until the master password was typed for them, in the
// core: the pass is for one item, checked against the account, and ends after five minutes, at
// lock, at logout and at a switch to another account.
#include "accounts/reprompt_passes.h"

#include <gtest/gtest.h>

#include "platform/curl_http_client.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;

class RepromptPassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.registerAccount("reprompt@example.test");
    app.signIn("reprompt@example.test");
    guarded = save("Guarded", CipherRepromptType::Password);
    other = save("Other guarded", CipherRepromptType::Password);
    open = save("Open", CipherRepromptType::None);
  }

  // Returns what saveCipher gives back, since the tests need the saved item's id to ask for a
  // pass.
  CipherView save(const std::string& name, CipherRepromptType reprompt) {
    CipherView view = newCipherView(CipherType::Login);
    view.name = name;
    view.login->password = "secret of " + name;
    view.reprompt = reprompt;
    return app.core().vaultActions().saveCipher(view, {});
  }

  RepromptPasses& passes() { return app.core().reprompts(); }

  // Construction follows declaration order: app takes http and the server's address, so both are
  // built before it and destroyed after it.
  test::DevServer server;
  CurlHttpClient http;
  test::AppInstallation app{http, server.baseUrl()};
  CipherView guarded, other, open;
};

TEST_F(RepromptPassesTest, OnlyTheRightMasterPasswordOpensOneItemForFiveMinutes) {
  // No pass was asked for yet; an item without re-prompt is let through before the map is looked
  // at.
  EXPECT_TRUE(passes().passed(open));
  EXPECT_FALSE(passes().passed(guarded));
  try {
    passes().require(guarded);
    ADD_FAILURE() << "a protected item was handed out";
  } catch (const RepromptRequired& refusal) {
    EXPECT_EQ(std::string(refusal.what()), kRepromptRequired);
  }

  EXPECT_FALSE(passes().pass(guarded.id, "not the master password"));
  EXPECT_FALSE(passes().passed(guarded));

  ASSERT_TRUE(passes().pass(guarded.id, test::kTestPassword));
  EXPECT_TRUE(passes().passed(guarded));
  EXPECT_NO_THROW(passes().require(guarded));
  EXPECT_FALSE(passes().passed(other)) << "a pass is for the one item it was asked for";

  // The deadline is the clock at the pass plus 300000 ms. At 299999 ms the time is still below it;
  // one millisecond later the two are equal, and the strict comparison ends the pass.
  app.clock.advance(std::chrono::milliseconds(RepromptPasses::kPassMs) - 1ms);
  EXPECT_TRUE(passes().passed(guarded));
  app.clock.advance(1ms);
  EXPECT_FALSE(passes().passed(guarded));
}

TEST_F(RepromptPassesTest, LockLogoutAndAnotherAccountEndEveryPass) {
  ASSERT_TRUE(passes().pass(guarded.id, test::kTestPassword));
  app.store().lock();
  // The right password is refused because a locked vault has no active user id, so pass returns
  // before checking it.
  EXPECT_FALSE(passes().pass(guarded.id, test::kTestPassword)) << "no pass while the vault is locked";
  app.store().unlockWithPassword(test::kTestPassword);
  // User and item are the same as before the lock and the clock was not advanced, so a kept entry
  // would still count; this holds only if locking cleared it.
  EXPECT_FALSE(passes().passed(guarded)) << "unlocking again does not bring a pass back";

  ASSERT_TRUE(passes().pass(guarded.id, test::kTestPassword));
  // Taken now, since the second sign-in changes which account the state reports.
  const std::string firstUser = app.state().account->userId;
  app.registerAccount("second@example.test");
  app.store().beginAddAccount();
  app.signIn("second@example.test");
  app.store().switchAccount(firstUser);
  app.store().unlockWithPassword(test::kTestPassword);
  EXPECT_FALSE(passes().passed(guarded));

  ASSERT_TRUE(passes().pass(guarded.id, test::kTestPassword));
  app.store().logout();
  app.signIn("reprompt@example.test");
  EXPECT_FALSE(passes().passed(guarded));
}

}  // namespace
}  // namespace zandrel
