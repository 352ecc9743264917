// A server that answers what an honest one never would: key-derivation settings out of bounds,
// at prelogin, in the token answer or kept in an account from before, and organisation keys of
// the wrong length. Each is refused with a message that says what to do, and nothing stored
// changes.
#include <gtest/gtest.h>

#include "api/organizations.h"
#include "crypto/enc_string.h"
#include "crypto/rsa.h"
#include "platform/curl_http_client.h"
#include "testsupport/app_installation.h"
#include "testsupport/cheap_kdf.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/error_text.h"

namespace zandrel {
namespace {

using nlohmann::json;

constexpr const char* EMAIL = "target@example.test";

class HostileAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override { app.registerAccount(EMAIL); }

  std::string signInError() {
    return test::errorOf([&] { app.core().signIn().login(EMAIL, test::kTestPassword, std::nullopt); });
  }
  std::size_t passwordGrantsSent() const { return app.http.matching("POST", "/identity/connect/token").size(); }

  test::DevServer server;
  CurlHttpClient http;
  test::AppInstallation app{http, server.baseUrl()};
};

TEST_F(HostileAnswersTest, PreloginSettingsOutOfBoundsAreRefusedBeforeAnyDerivation) {
  struct Case {
    json settings;
    const char* problem;
  };
  // The derivations these would start take hours or all the memory there is, or next to nothing.
  const Case cases[] = {
      {{{"kdf", 0}, {"kdfIterations", 2'000'000'000}},
       "the number of PBKDF2 iterations is 2,000,000,000, but must be between 100,000 and 2,000,000"},
      {{{"kdf", 0}, {"kdfIterations", 5000}},
       "the number of PBKDF2 iterations is 5,000, but must be between 100,000 and 2,000,000"},
      {{{"kdf", 1}, {"kdfIterations", 1}, {"kdfMemory", 64}, {"kdfParallelism", 4}},
       "the number of Argon2id iterations is 1, but must be between 2 and 10"},
      {{{"kdf", 1}, {"kdfIterations", 3}, {"kdfMemory", 4'000'000}, {"kdfParallelism", 4}},
       "the Argon2id memory is 4,000,000 MiB, but must be between 16 and 1,024 MiB"},
      {{{"kdf", 1}, {"kdfIterations", 3}, {"kdfMemory", 64}, {"kdfParallelism", 255}},
       "the Argon2id parallelism is 255, but must be between 1 and 16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.dump());
    server.reportKdf(EMAIL, "prelogin", c.settings);
    EXPECT_EQ(signInError(), std::string("This account's key derivation settings are unsafe: ") + c.problem +
                                 ". Change the account's key derivation (KDF) settings in the web vault, then log "
                                 "in again.");
  }
  EXPECT_EQ(passwordGrantsSent(), 0u);
  EXPECT_TRUE(app.core().local().loadAccounts().empty());
  EXPECT_EQ(app.state().status, status::LoggedOut);
}

TEST_F(HostileAnswersTest, TheTokenAnswerCannotChangeTheSettingsTheKeyWasDerivedWith) {
  server.reportKdf(EMAIL, "token", {{"kdf", 0}, {"kdfIterations", 1}});
  EXPECT_EQ(signInError(),
            "This account's key derivation settings are unsafe: the number of PBKDF2 iterations is 1, but must be "
            "between 100,000 and 2,000,000. Change the account's key derivation (KDF) settings in the web vault, "
            "then log in again.");
  EXPECT_TRUE(app.core().local().loadAccounts().empty());

  // Settings within bounds but other than those of prelogin are not taken either: the record
  // keeps what the key was derived with, so the next unlock derives the same key.
  server.reportKdf(EMAIL, "token", {{"kdf", 0}, {"kdfIterations", 100'000}});
  app.signIn(EMAIL);
  EXPECT_EQ(app.state().account->kdf, test::kCheapServerKdf);
  app.store().lock();
  app.store().unlockWithPassword(test::kTestPassword);
  EXPECT_EQ(app.state().status, status::Unlocked);
}

TEST_F(HostileAnswersTest, AnAccountSavedWithSettingsOutOfBoundsAsksToSignInAgain) {
  app.signIn(EMAIL);
  AccountRecord saved = *app.state().account;
  saved.kdf = KdfConfig{0, 5000, std::nullopt, std::nullopt};  // as an earlier version took it
  app.core().local().saveAccount(saved);
  app.restart();
  const auto before = app.core().local().loadAccounts();

  const std::string asked =
      "This account was saved with unsafe key derivation settings: the number of PBKDF2 iterations is 5,000, but "
      "must be between 100,000 and 2,000,000. Log out and log in again.";
  EXPECT_EQ(test::errorOf([&] { app.store().unlockWithPassword(test::kTestPassword); }), asked);
  EXPECT_EQ(test::errorOf([&] { app.store().verifyMasterPassword(test::kTestPassword); }), asked);
  EXPECT_EQ(app.state().status, status::Locked);
  const auto after = app.core().local().loadAccounts();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after.front().kdf, before.front().kdf);
  EXPECT_EQ(after.front().localPasswordHash, before.front().localPasswordHash);
}

TEST_F(HostileAnswersTest, OrganisationKeysOfAnyLengthButSixtyFourBytesAreRefused) {
  app.signIn(EMAIL);
  const auto ring = app.store().requireKeyRing();
  const Bytes publicKey =
      publicKeyFromPrivateKey(decryptBytes(std::string_view(*app.state().account->encPrivateKey), ring->userKey));
  const auto createOrganization = [&](const std::string& name, const Bytes& key) {
    api::createOrganization(app.core().api(),
                            Json{{"name", name}, {"billingEmail", EMAIL}, {"key", rsaEncrypt(key, publicKey)}});
  };
  createOrganization("Sound", SymmetricKey::generate().key());
  createOrganization("Without MAC half", Bytes(32, 7));
  createOrganization("Too long", Bytes(96, 7));
  app.core().sync().sync(true);

  const AppState state = app.state();
  const VaultData& vault = state.vault->vault();
  ASSERT_EQ(vault.organizations.size(), 3u);
  const auto keys = app.store().requireKeyRing()->orgKeys;
  ASSERT_EQ(keys.size(), 1u);
  for (const auto& organization : vault.organizations)
    EXPECT_EQ(keys.contains(organization.id), organization.name == "Sound") << organization.name;
}

}  // namespace
}  // namespace zandrel
