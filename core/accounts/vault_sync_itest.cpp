// A sync's answer against changes accepted while it was in flight, with the real devserver and a
// real store: the answer is held back after the server wrote it, a change goes through, and then
// the older answer arrives. The change must survive in the decrypted vault and in the stored
// answer, once; and a change that ends with a sync of its own must get one that starts after it.
#include "accounts/vault_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "api/json.h"
#include "api/sync.h"
#include "platform/curl_http_client.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/holding_http_client.h"
#include "vault/vault_index.h"

namespace zandrel {
namespace {

struct RaceCase {
  std::string label;
  bool startsInTrash;
  // Changes the existing item, or makes another, while the sync is in flight; gives its id.
  std::function<std::string(VaultActions&, const CipherView& existing)> change;
  std::optional<std::string> expectedName;  // none: the item is gone
  bool expectedInTrash;
};

CipherView namedLogin(const std::string& name) {
  CipherView view = newCipherView(CipherType::Login);
  view.name = name;
  view.login->password = "secret";
  return view;
}

class VaultSyncRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.registerAccount("race@example.test");
    app.signIn("race@example.test");
  }

  // Runs `during` after the server answered a sync and before the sync goes on with the answer.
  void duringHeldSync(const std::function<void()>& during) {
    holding.holdNext("GET", "/api/sync");
    std::thread sync([this] { app.core().sync().sync(true); });
    holding.waitUntilHeld();
    during();
    holding.release();
    sync.join();
  }

  Json storedCiphers() {
    const auto userId = app.state().account->userId;
    app.store().waitForBackgroundWork();
    return Json::parse(app.core().local().loadSync(userId).value()).at("ciphers");
  }

  test::DevServer server;
  CurlHttpClient curl;
  test::HoldingHttpClient holding{curl};
  test::AppInstallation app{holding, server.baseUrl()};
};

TEST_F(VaultSyncRaceTest, AChangeAcceptedDuringASyncSurvivesItsOlderAnswer) {
  const std::vector<RaceCase> cases = {
      {"create", false, [](VaultActions& a, const CipherView&) { return a.saveCipher(namedLogin("Created"), {}).id; },
       "Created", false},
      {"edit", false,
       [](VaultActions& a, const CipherView& existing) {
         CipherView edited = existing;
         edited.name = "Edited";
         return a.saveCipher(edited, {}).id;
       },
       "Edited", false},
      {"trash", false,
       [](VaultActions& a, const CipherView& existing) {
         a.deleteCipher(existing.id, false);
         return existing.id;
       },
       "Existing trash", true},
      {"restore", true,
       [](VaultActions& a, const CipherView& existing) {
         a.restoreCipher(existing.id);
         return existing.id;
       },
       "Existing restore", false},
      {"delete for good", false,
       [](VaultActions& a, const CipherView& existing) {
         a.deleteCipher(existing.id, true);
         return existing.id;
       },
       std::nullopt, false},
  };
  VaultActions& actions = app.core().vaultActions();
  for (const RaceCase& race : cases) {
    SCOPED_TRACE(race.label);
    const CipherView existing = actions.saveCipher(namedLogin("Existing " + race.label), {});
    if (race.startsInTrash) actions.deleteCipher(existing.id, false);
    const std::size_t storedBefore = storedCiphers().size();

    std::string id;
    duringHeldSync([&] { id = race.change(actions, existing); });

    EXPECT_FALSE(app.state().syncing);
    const auto index = app.state().vault;
    const VaultData& vault = index->vault();
    const CipherView* item = vault.findCipher(id);
    const Json stored = storedCiphers();
    const auto storedRecord =
        std::find_if(stored.begin(), stored.end(), [&](const Json& r) { return r.at("id") == id; });
    if (!race.expectedName) {
      EXPECT_FALSE(item);
      EXPECT_TRUE(storedRecord == stored.end());
      EXPECT_EQ(stored.size(), storedBefore - 1);
      continue;
    }
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, *race.expectedName);
    EXPECT_EQ(item->deletedDate.has_value(), race.expectedInTrash);
    ASSERT_TRUE(storedRecord != stored.end());
    EXPECT_EQ(storedRecord->at("deletedDate").is_null(), !race.expectedInTrash);
    // Neither copy holds the item twice.
    EXPECT_EQ(stored.size(), storedBefore + (existing.id == id ? 0 : 1));
    EXPECT_EQ(vault.ciphers.size(), stored.size());
  }
}

// What a hostile or broken server may answer a sync with: each is refused with a message the
// user sees, and the vault on disk and on screen stays as it was.
TEST(VaultSyncRefusals, AnUnusableAnswerLeavesTheVaultAsItWas) {
  test::DevServer server;
  CurlHttpClient curl;
  test::AppInstallation app{curl, server.baseUrl()};
  app.registerAccount("refusals@example.test");
  app.signIn("refusals@example.test");
  app.core().vaultActions().saveCipher(namedLogin("Kept"), {});
  const std::string userId = app.state().account->userId;
  app.core().store().waitForBackgroundWork();  // the saved item reaches the stored answer in the background
  const std::string storedBefore = app.core().local().loadSync(userId).value();
  const std::string otherOrigin = "http://localhost" + server.baseUrl().substr(server.baseUrl().rfind(':'));

  struct Case {
    nlohmann::json fault;
    std::string message;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::vector<Case> cases = {
      {{{"status", 200}, {"body", deep}}, "The server's sync answer is not usable"},
      // A readable profile does not carry the rest: the answer is read whole before it is kept.
      {{{"status", 200}, {"body", R"({"profile":{"name":"Taken"},"ciphers":[1 2]})"}},
       "The server's sync answer is not usable"},
      {{{"status", 200}, {"body", R"({"profile":{"name":"Taken"},"ciphers":[)"}},
       "The server's sync answer is not usable"},
      {{{"status", 500}, {"body", deep}}, "The server's answer is nested too deeply to be read"},
      {{{"status", 200}, {"body", "{}"}, {"headers", {{"Content-Length", std::to_string(kSyncAnswerLimit + 1)}}}},
       "The server's answer is too large"},
      {{{"status", 302}, {"headers", {{"Location", otherOrigin + "/api/sync"}}}},
       "The server redirected the request to another address, which is not followed"},
  };
  for (auto c : cases) {
    c.fault.update({{"method", "GET"}, {"path", "/api/sync"}});
    server.addFault(c.fault);
    EXPECT_ANY_THROW(app.core().sync().sync(false));
    EXPECT_EQ(app.toastMessages().back(), c.message);
    EXPECT_EQ(app.core().local().loadSync(userId).value(), storedBefore);
    EXPECT_EQ(app.state().vault->vault().ciphers.size(), 1u);
    EXPECT_NE(app.state().account->name, "Taken");
    EXPECT_FALSE(app.state().syncing);
  }
}

// A background sync of a vault that did not change costs no decryption and no redraw: the open
// vault, its revision and the stored answer stay as they are. An answer that differs only in its
// bytes is stored and decrypted, with a new key ring, but keeps the revision the screens drew.
TEST(VaultSyncUnchanged, AnAnswerThatBringsNothingNewKeepsTheOpenVault) {
  test::DevServer server;
  CurlHttpClient curl;
  test::AppInstallation app{curl, server.baseUrl()};
  app.registerAccount("unchanged@example.test");
  app.signIn("unchanged@example.test");
  app.core().vaultActions().saveCipher(namedLogin("Kept"), {});
  app.core().sync().sync(true);
  const std::string userId = app.state().account->userId;
  std::vector<std::string> vaultCommits;
  const int observer = app.store().subscribe([&](const AppStore::FieldList& fields) {
    if (std::find(fields.begin(), fields.end(), field::Vault) != fields.end()) vaultCommits.emplace_back("vault");
  });

  const AppState before = app.state();
  const std::string storedBefore = app.core().local().loadSync(userId).value();
  app.core().sync().sync(true);
  EXPECT_EQ(app.state().vault, before.vault);
  EXPECT_EQ(app.state().ring, before.ring);
  EXPECT_EQ(app.state().vaultRevision, before.vaultRevision);
  EXPECT_EQ(app.core().local().loadSync(userId).value(), storedBefore);

  EXPECT_TRUE(vaultCommits.empty());

  app.core().local().saveSync(userId, Json::parse(storedBefore).dump(2));
  app.core().sync().sync(true);
  EXPECT_EQ(app.core().local().loadSync(userId).value(), storedBefore);
  EXPECT_NE(app.state().ring, before.ring);
  EXPECT_EQ(app.state().vault->vault(), before.vault->vault());
  EXPECT_EQ(app.state().vaultRevision, before.vaultRevision);
  app.store().unsubscribe(observer);
}

// A server cannot read an item, but it can move its encrypted values between fields: here the
// password lands in the website field. Its icon must not carry the password out.
TEST(VaultSyncRefusals, AnIconAddressCarriesNoOtherTextOfTheItem) {
  test::DevServer server;
  CurlHttpClient curl;
  test::AppInstallation app{curl, server.baseUrl()};
  app.registerAccount("icons@example.test");
  app.signIn("icons@example.test");
  CipherView login = namedLogin("Swapped");
  login.login->password = "Summer.Time";
  login.login->uris = {{"https://bank.example/login", std::nullopt}};
  app.core().vaultActions().saveCipher(login, {});
  const auto iconOf = [&] {
    const auto vault = app.state().vault;
    const auto rows = vault->list(parseVaultQuery("all", "", "Swapped", vault->vault()));
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? std::nullopt : rows[0].iconUrl;
  };
  EXPECT_EQ(iconOf(), server.baseUrl() + "/icons/bank.example/icon.png");

  Json answer = Json::parse(api::fetchSync(app.core().api()));
  Json& record = answer["ciphers"][0];
  record["login"]["uris"][0]["uri"] = record["login"]["password"];
  server.addFault(
      {{"method", "GET"}, {"path", "/api/sync"}, {"status", 200}, {"body", nlohmann::json::parse(answer.dump())}});
  app.core().sync().sync(true);
  EXPECT_EQ(app.state().vault->vault().ciphers[0].login->uris[0].uri, "Summer.Time");
  EXPECT_EQ(iconOf(), std::nullopt);
}

TEST(VaultSyncRefusals, AnAvatarColourIsTakenOnlyAsHexRgb) {
  test::DevServer server;
  CurlHttpClient curl;
  test::AppInstallation app{curl, server.baseUrl()};
  app.registerAccount("colour@example.test");
  app.signIn("colour@example.test");
  Json answer = Json::parse(api::fetchSync(app.core().api()));
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"#a1B2c3", "#a1B2c3"},
      {"red", std::nullopt},
      {"#fff;background:url(https://tracker.example/)", std::nullopt},
  };
  for (const auto& [sent, kept] : cases) {
    answer["profile"]["avatarColor"] = sent;
    server.addFault(
        {{"method", "GET"}, {"path", "/api/sync"}, {"status", 200}, {"body", nlohmann::json::parse(answer.dump())}});
    app.core().sync().sync(true);
    EXPECT_EQ(app.state().account->avatarColor, kept) << sent;
  }
}

// Deleting an attachment ends with a sync, as only the server knows the item's new state. The
// sync in flight wrote its answer before the deletions, so each deletion's sync has to run after
// it, and both attachments are gone when they return. (Whether the two share one further run
// depends on when each deletion thread asks, so the number of runs is not checked.)
TEST_F(VaultSyncRaceTest, ChangesDuringASyncGetAFurtherSyncThatSeesThem) {
  VaultActions& actions = app.core().vaultActions();
  const CipherView saved = actions.saveCipher(namedLogin("With files"), {});
  for (const char* name : {"a.txt", "b.txt"}) actions.addAttachment(saved, AttachmentFile{name, Bytes{1, 2, 3}});
  const CipherView item = *app.state().vault->vault().findCipher(saved.id);
  ASSERT_EQ(item.attachments.size(), 2u);

  holding.holdNext("GET", "/api/sync");
  std::thread sync([this] { app.core().sync().sync(true); });
  holding.waitUntilHeld();
  app.http.clear();
  std::vector<std::thread> deletions;
  for (const AttachmentView& attachment : item.attachments) {
    deletions.emplace_back([&actions, &item, id = attachment.id] { actions.deleteAttachment(item, id); });
    holding.waitUntilAnswered("DELETE", "/api/ciphers/" + item.id + "/attachment/" + attachment.id);
  }
  holding.release();
  sync.join();
  for (std::thread& deletion : deletions) deletion.join();

  EXPECT_TRUE(app.state().vault->vault().findCipher(item.id)->attachments.empty());
  EXPECT_FALSE(app.state().syncing);
}

// A logout that lands after a sync has checked its account and before it keeps the answer: the
// logged-out account's record and answer stay gone, and the account left active keeps its own
// record rather than the logged-out account's profile.
TEST(VaultSyncLogout, ALogoutDuringTheAnswersHandlingKeepsTheAccountGone) {
  for (const bool otherAccountLeft : {false, true}) {
    SCOPED_TRACE(otherAccountLeft ? "another account left" : "the only account");
    test::DevServer server;
    CurlHttpClient curl;
    test::AppInstallation app{curl, server.baseUrl()};
    if (otherAccountLeft) {
      app.registerAccount("stays@example.test");
      app.signIn("stays@example.test");
      app.store().beginAddAccount();
    }
    app.registerAccount("leaves@example.test");
    app.signIn("leaves@example.test");
    const std::string leaving = app.state().account->userId;

    app.core().sync().setBeforeAnswerKept([&] { app.store().logout(); });
    app.core().sync().sync(true);
    app.core().sync().setBeforeAnswerKept(nullptr);
    app.store().waitForBackgroundWork();

    LocalState& local = app.core().local();
    EXPECT_FALSE(local.loadAccount(leaving));
    EXPECT_FALSE(local.loadSync(leaving));
    const auto accounts = local.loadAccounts();
    ASSERT_EQ(accounts.size(), otherAccountLeft ? 1u : 0u);
    if (otherAccountLeft) {
      EXPECT_EQ(accounts.front().email, "stays@example.test");
      EXPECT_EQ(app.state().account->email, "stays@example.test");
    }
    app.restart();
    EXPECT_EQ(app.state().accounts.size(), accounts.size()) << "and after a new start";
  }
}

}  // namespace
}  // namespace zandrel
