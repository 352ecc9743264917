// The core's health reports follow the vault the store publishes: saving, changing and trashing
// items moves them between reports, and a lock empties them.
#include <gtest/gtest.h>

#include "platform/curl_http_client.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"

namespace zandrel {
namespace {

// An empty address adds no entry at all, so such an item cannot appear among those with an
// unsecured address.
CipherView login(const std::string& name, const std::string& password, const std::string& uri = {}) {
  CipherView view = newCipherView(CipherType::Login);
  view.name = name;
  view.login->password = password;
  if (!uri.empty()) view.login->uris.push_back({uri, std::nullopt});
  return view;
}

// The members are destroyed in reverse order, so the installation goes before the client and the
// server it refers to.
class AppCoreHealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.registerAccount("health@example.test");
    app.signIn("health@example.test");
  }

  // A report names its items by position, which is valid only in the vault it was computed from.
  // The names are therefore looked up in the report's own vault.
  std::vector<std::string> weakNames() {
    const auto reports = app.core().health().reports();
    std::vector<std::string> names;
    for (const auto& member : reports->weak) names.push_back(reports->vault->vault().ciphers[member.position].name);
    return names;
  }

  test::DevServer server;
  CurlHttpClient http;
  test::AppInstallation app{http, server.baseUrl()};
};

TEST_F(AppCoreHealthTest, TheReportsFollowEveryChangeOfTheVault) {
  VaultActions& actions = app.core().vaultActions();
  // "Forum" lands in two reports, for its password and for its http address, while "Bank" belongs
  // in neither.
  const CipherView weak = actions.saveCipher(login("Forum", "aaaa", "http://forum.example"), {});
  actions.saveCipher(login("Bank", "Xk9#mQ2$vL7!pR4&"), {});
  EXPECT_EQ(weakNames(), std::vector<std::string>{"Forum"});
  EXPECT_EQ(app.core().health().reports()->unsecured.size(), 1u);

  CipherView changed = weak;
  // The copy keeps the id given by the first save, so this changes the item and adds no second
  // one.
  changed.login->password = "Zt5!wP8@nB3#kD6$";
  actions.saveCipher(changed, {});
  EXPECT_TRUE(weakNames().empty());
  EXPECT_EQ(app.core().health().reports()->reused.size(), 0u);

  // The new password left the http address in place, so only trashing the item clears that report.
  actions.deleteCipher(weak.id, false);
  EXPECT_TRUE(app.core().health().reports()->unsecured.empty());

  // A weak item is added again so that the empty reports below are due to the lock.
  actions.saveCipher(login("Shop", "aaaa"), {});
  app.store().lock();
  EXPECT_TRUE(weakNames().empty());
  EXPECT_TRUE(app.core().health().reports()->candidates.empty());
}

}  // namespace
}  // namespace zandrel
