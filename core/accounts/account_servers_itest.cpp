// Two accounts on two servers in one installation: each account's tokens, access and refresh
// alike, reach its own server only, whatever the sign-in screens point at. What each server
// received is read from the server itself.
#include <gtest/gtest.h>

#include <set>

#include "api/jwt.h"
#include "platform/curl_http_client.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"

namespace zandrel {
namespace {

// The accounts whose tokens a server received: the `sub` of each bearer token, and the account
// the server had issued each refresh token to (empty for one it never issued).
struct Received {
  std::set<std::string> bearerOwners;
  std::set<std::string> refreshOwners;
};

Received receivedBy(test::DevServer& server) {
  const auto seen = server.credentials();
  Received received;
  for (const auto& token : seen["bearerTokens"])
    received.bearerOwners.insert(decodeJwtPayload(token.get<std::string>()).value("sub", ""));
  for (const auto& refresh : seen["refreshTokens"])
    received.refreshOwners.insert(refresh["userId"].is_string() ? refresh["userId"].get<std::string>() : "");
  return received;
}

TEST(AccountServers, EachAccountsTokensGoOnlyToItsOwnServer) {
  test::DevServer serverA;
  test::DevServer serverB;
  CurlHttpClient http;
  test::AppInstallation app{http, serverA.baseUrl()};

  app.registerAccount("alice@a.test");
  app.signIn("alice@a.test");
  const std::string alice = app.state().account->userId;

  // The server dialog of the sign-in screens now points at the other server.
  app.core().api().setServerUrl(serverB.baseUrl());
  app.registerAccount("bob@b.test");
  app.store().beginAddAccount();
  app.signIn("bob@b.test");
  const std::string bob = app.state().account->userId;
  app.core().sync().sync(true);
  app.core().api().refreshTokens();

  app.store().switchAccount(alice);
  app.store().unlockWithPassword(test::kTestPassword);
  app.store().waitForBackgroundWork();
  EXPECT_EQ(app.core().api().accountServerUrl(), serverA.baseUrl()) << "icons and downloads follow the account";
  app.core().sync().sync(true);
  app.core().api().refreshTokens();
  // A new start with the other server chosen, as `--server` chooses it.
  app.restart();
  app.core().api().setServerUrl(serverB.baseUrl());
  app.store().unlockWithPassword(test::kTestPassword);
  app.store().waitForBackgroundWork();
  serverA.setClockOffset(7200);  // the access token has expired: a renewal, then the call again
  app.core().sync().sync(true);

  EXPECT_EQ(app.state().status, status::Unlocked) << "no renewal was refused";
  const Received byA = receivedBy(serverA);
  const Received byB = receivedBy(serverB);
  EXPECT_EQ(byA.bearerOwners, std::set<std::string>{alice});
  EXPECT_EQ(byA.refreshOwners, std::set<std::string>{alice});
  EXPECT_EQ(byB.bearerOwners, std::set<std::string>{bob});
  EXPECT_EQ(byB.refreshOwners, std::set<std::string>{bob});
}

TEST(AccountServers, AnAuthenticatedCallToAnotherServerIsRefusedUnsent) {
  test::DevServer server;
  test::DevServer elsewhere;
  CurlHttpClient http;
  test::AppInstallation app{http, server.baseUrl()};
  app.registerAccount("carol@a.test");
  app.signIn("carol@a.test");

  for (const std::string& target : {elsewhere.baseUrl() + "/api/sync", server.baseUrl() + ".evil.test/api/sync"}) {
    SCOPED_TRACE(target);
    EXPECT_THROW(app.core().api().request("GET", target), std::runtime_error);
  }
  EXPECT_TRUE(receivedBy(elsewhere).bearerOwners.empty());
}

}  // namespace
}  // namespace zandrel
