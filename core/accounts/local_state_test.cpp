/*
 * Exercises LocalState against a real SqliteStorage in a temporary directory and an in-memory
 * secret store, so a check can look behind the class at what was written where. Several tests
 * plant raw values in storage first, as an earlier run would have left them, and then read them
 * back through LocalState. Others write through LocalState and inspect the storage and the secret
 * store directly. Together they pin the split between the two stores, the order of accounts, the
 * fallbacks for unreadable data, and what outlives the removal of an account.
 */
#include "accounts/local_state.h"

#include <gtest/gtest.h>

#include "platform/memory_secret_store.h"
#include "platform/sqlite_storage.h"
#include "testsupport/temp_dir.h"

namespace zandrel {
namespace {

class LocalStateTest : public ::testing::Test {
 protected:
  // Declaration order matters: storage is opened on the directory's path, and state holds
  // references to storage and secrets, so it must be built after them and destroyed before them.
  test::TempDir dir;
  SqliteStorage storage{dir.path()};
  MemorySecretStore secrets;
  LocalState state{storage, secrets};

  static AccountRecord account(const std::string& userId) {
    AccountRecord record;
    record.userId = userId;
    record.email = userId + "@example.test";
    record.serverUrl = "https://vault.example.test";
    record.protectedUserKey = "2.a|b|c";
    record.localPasswordHash = "hash";
    return record;
  }
};

TEST_F(LocalStateTest, EarlierSingleAccountFormIsMigratedWithItsSecretsAndSync) {
  // The old form holds one account directly under its own key, with tokens, unlock key and sync
  // answer inline and no active user id stored beside it.
  storage.set(
      storage_key::LegacyAccount,
      R"({"userId":"u1","email":"a@example.test","serverUrl":"https://s","kdf":{"kdf":0,"kdfIterations":600000},)"
      R"("tokens":{"accessToken":"AT-secret","refreshToken":"RT-secret"},"autoUnlockKey":"KEY-secret",)"
      R"("sync":{"ciphers":[]}})");

  // Loading is enough to trigger the migration; migrateSecrets is not called here.
  auto active = state.loadActiveAccount();

  ASSERT_TRUE(active);
  EXPECT_EQ(active->userId, "u1");
  ASSERT_TRUE(active->tokens);
  EXPECT_EQ(std::string(active->tokens->accessToken), "AT-secret");
  EXPECT_EQ(std::string(active->autoUnlockKey.value()), "KEY-secret");
  EXPECT_FALSE(storage.get(storage_key::LegacyAccount));
  EXPECT_EQ(storage.get(storage_key::ActiveUserId), "u1");
  EXPECT_EQ(storage.get(storage_key::sync("u1")), R"({"ciphers":[]})");
  // The planted token and key values end in "secret", so searching for that word finds one left
  // behind under whatever key it landed.
  for (const auto& key : storage.keysWithPrefix("qv.")) {
    EXPECT_EQ(storage.get(key)->find("secret"), std::string::npos) << key << " still holds a secret";
  }
}

TEST_F(LocalStateTest, RememberedTwoStepTokensMoveToTheSecretStore) {
  storage.set(storage_key::twoFactorToken("a@example.test"), "remembered");
  // These tokens are keyed by e-mail address rather than user id, and the same address must find
  // them in the secret store afterwards.
  state.migrateSecrets();
  EXPECT_FALSE(storage.get(storage_key::twoFactorToken("a@example.test")));
  auto moved = secrets.get({std::string(secret_kind::TwoFactorToken), "a@example.test"});
  EXPECT_EQ(std::string(moved.value()), "remembered");
}

TEST_F(LocalStateTest, SettingsMergeRules) {
  // The stored record lacks showTotpOnList, has a field the defaults do not know, and gives the
  // password group just a length. The three must come out as the default true, the untouched 7,
  // and a group that still holds nothing but length 20.
  storage.set(storage_key::Settings,
              R"({"vaultTimeout":-2,"futureField":7,"generator":{"type":"passphrase","password":{"length":20}}})");
  auto settings = state.loadSettings();
  EXPECT_EQ(settings.vaultTimeout(), vault_timeout::Never);
  EXPECT_TRUE(settings.showTotpOnList());
  EXPECT_EQ(settings.json()["futureField"], 7);
  const auto& generator = settings.generator();
  EXPECT_EQ(generator["type"], "passphrase");
  EXPECT_EQ(generator["password"], nlohmann::ordered_json({{"length", 20}})) << "inner fields are not filled in";
  EXPECT_EQ(generator["passphrase"]["numWords"], 6);
  EXPECT_EQ(generator["username"]["type"], "word");
}

TEST_F(LocalStateTest, UnparsableValuesReadAsDefaultsAndEmpty) {
  // Both values break off in the middle of their JSON. Loading must neither throw nor return half
  // a record: settings equal the defaults and the account list is empty.
  storage.set(storage_key::Settings, "{not json");
  storage.set(storage_key::Accounts, "[1,2");
  EXPECT_EQ(state.loadSettings().json(), Settings().json());
  EXPECT_TRUE(state.loadAccounts().empty());
  EXPECT_FALSE(state.loadActiveAccount());
}

TEST_F(LocalStateTest, AccountsKeepTheirFirstStoredOrderAndTheActiveFallsBackToTheFirst) {
  // "zeta" goes in before "alpha" so that a map sorted by key would fail the order checks below.
  state.saveAccount(account("zeta"));
  state.saveAccount(account("alpha"));
  state.saveAccount(account("zeta"));  // rewriting keeps the position
  // No account has this id, so the active account has to come from the first stored one.
  state.setActiveUserId("gone");

  auto summaries = state.accountSummaries();
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0].userId, "zeta");
  EXPECT_EQ(summaries[1].userId, "alpha");
  EXPECT_EQ(state.loadActiveAccount()->userId, "zeta");
}

TEST_F(LocalStateTest, RemovingAnAccountDropsItsDataButNotTheInstallations) {
  state.saveAccount(account("u1"));
  state.saveTokens("u1", Tokens{"AT", "RT"});
  state.saveAutoUnlockKey("u1", SecureString("key"));
  state.setEncPin("u1", "2.pin|pin|pin");
  state.saveSync("u1", "{}");
  state.saveSettings(Settings());
  state.setRememberedEmail("u1@example.test");
  // Written straight to storage, since it belongs to the installation; like the settings and the
  // remembered e-mail it has to survive the removal.
  storage.set(storage_key::DeviceId, "device");

  state.removeStoredAccount("u1");

  EXPECT_TRUE(state.loadAccounts().empty());
  EXPECT_FALSE(state.encPin("u1"));
  EXPECT_FALSE(state.loadSync("u1"));
  EXPECT_FALSE(secrets.get({std::string(secret_kind::Tokens), "u1"}));
  EXPECT_FALSE(secrets.get({std::string(secret_kind::AutoUnlockKey), "u1"}));
  EXPECT_TRUE(storage.get(storage_key::Settings));
  EXPECT_TRUE(storage.get(storage_key::DeviceId));
  EXPECT_EQ(state.rememberedEmail(), "u1@example.test");
}

TEST_F(LocalStateTest, SecretsNeverReachStorage) {
  auto record = account("u1");
  record.tokens = Tokens{"AT-secret", "RT-secret"};
  record.autoUnlockKey = SecureString("KEY-secret");
  // The record passed in still carries both secrets, so saveAccount itself has to keep them out of
  // what it writes. The two calls after it put them in the secret store.
  state.saveAccount(record);
  state.saveTokens("u1", record.tokens);
  state.saveAutoUnlockKey("u1", record.autoUnlockKey);

  for (const auto& key : storage.keysWithPrefix("")) {
    EXPECT_EQ(storage.get(key)->find("secret"), std::string::npos) << key;
  }
  // The refresh token can come back only by being joined to the record from the secret store, as
  // the loop has just shown it is not in storage.
  auto reloaded = state.loadAccount("u1");
  EXPECT_EQ(std::string(reloaded->tokens->refreshToken), "RT-secret");
}

}  // namespace
}  // namespace zandrel
