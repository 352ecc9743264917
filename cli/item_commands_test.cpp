// The item-changing commands run as the real binary against the devserver (see SignedInCliTest):
// what they print, what the next command reads back, and that a refused call changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/local_state.h"
#include "platform/sqlite_storage.h"
#include "signed_in_cli_fixture.h"

namespace zandrel {
namespace {

const std::string& PASSWORD = test::kTestPassword;

class ItemCommandsTest : public test::SignedInCliTest {
 protected:
  void SetUp() override {
    test::SignedInCliTest::SetUp();
    if (IsSkipped()) return;
    seeder_.registerAndSignIn("items@example.test");
    loginId_ = seeder_.addLogin("GitHub", "octo", "gh-password");
    const auto result = login("items@example.test");
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  // The master password's line, then the item.
  test::CommandResult withItem(std::vector<std::string> arguments, const std::string& itemJson) {
    return cli(std::move(arguments), PASSWORD + "\n" + itemJson);
  }
  nlohmann::json item(const std::string& id) {
    const auto result = cli({"get", id, "item", "--json"}, PASSWORD + "\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return json(result);
  }
  std::string list(const std::string& filter = "all") {
    return cli({"list", "--json", "--filter", filter}, PASSWORD + "\n").out;
  }

  std::string loginId_;
};

TEST_F(ItemCommandsTest, CreateEditDeleteAndRestore) {
  // What `get` prints is what `create` reads: the copy is a new item with the same content.
  const auto copy = withItem({"create"}, item(loginId_).dump());
  ASSERT_EQ(copy.exitCode, 0) << copy.err;
  const std::string copyId = copy.out.substr(0, copy.out.find('\n'));
  ASSERT_NE(copyId, loginId_);
  EXPECT_EQ(item(copyId)["login"]["password"], "gh-password");
  EXPECT_EQ(item(copyId)["login"]["username"], "octo");

  const auto note = withItem({"create", "--json"}, R"({"type": 2, "name": "Recipes", "notes": "flour"})");
  ASSERT_EQ(note.exitCode, 0) << note.err;
  const std::string noteId = json(note).at("id");
  EXPECT_EQ(item(noteId)["notes"], "flour");

  // Members left out keep their value.
  const auto edit = withItem({"edit", noteId}, R"({"name": "Bread", "favorite": true})");
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  const auto edited = item(noteId);
  EXPECT_EQ(edited["name"], "Bread");
  EXPECT_EQ(edited["notes"], "flour");
  EXPECT_EQ(edited["favorite"], true);
  const auto password = withItem({"edit", loginId_}, R"({"login": {"password": "new-password"}})");
  ASSERT_EQ(password.exitCode, 0) << password.err;
  const auto changed = item(loginId_);
  EXPECT_EQ(changed["login"]["password"], "new-password");
  EXPECT_EQ(changed["login"]["username"], "octo");
  ASSERT_EQ(changed["passwordHistory"].size(), 1u);
  EXPECT_EQ(changed["passwordHistory"][0]["password"], "gh-password");

  ASSERT_EQ(cli({"delete", noteId}, PASSWORD + "\n").exitCode, 0);
  EXPECT_NE(list("trash").find(noteId), std::string::npos);
  ASSERT_EQ(cli({"restore", noteId}, PASSWORD + "\n").exitCode, 0);
  EXPECT_EQ(list("trash").find(noteId), std::string::npos);
  ASSERT_EQ(cli({"delete", noteId, "--permanent"}, PASSWORD + "\n").exitCode, 0);
  EXPECT_EQ(cli({"get", noteId, "item"}, PASSWORD + "\n").err, "Item not found\n");
  // What this device stored agrees with the server.
  ASSERT_EQ(cli({"sync"}, PASSWORD + "\n").exitCode, 0);
  EXPECT_EQ(list().find(noteId), std::string::npos);
  EXPECT_EQ(item(loginId_)["login"]["password"], "new-password");
}

TEST_F(ItemCommandsTest, RefusedInputChangesNothing) {
  struct Refusal {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;
  };
  const std::vector<Refusal> refusals = {
      {{"create"}, "{\"type\": 1, ", "Standard input must hold one item as a JSON object\n"},
      {{"create"}, "[1, 2]", "Standard input must hold one item as a JSON object\n"},
      {{"create"}, R"({"type": 9, "name": "Mystery"})", "Unknown item type.\n"},
      {{"create"}, R"({"type": "login", "name": "Mystery"})", "Unknown item type.\n"},
      {{"create"}, R"({"type": 1, "login": {"username": "x"}})", "Item name is required.\n"},
      {{"edit", loginId_}, R"({"name": "  "})", "Item name is required.\n"},
      {{"edit", loginId_}, "not json", "Standard input must hold one item as a JSON object\n"},
      {{"edit", "no-such-id"}, R"({"name": "x"})", "Item not found\n"},
      {{"delete", "no-such-id"}, "", "Item not found\n"},
      {{"restore", "no-such-id"}, "", "Item not found\n"},
  };
  const std::string before = list();
  const auto itemBefore = item(loginId_);
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(testing::PrintToString(refusal.arguments) + " " + refusal.input);
    const auto result = withItem(refusal.arguments, refusal.input);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, refusal.message);
  }
  EXPECT_EQ(list(), before);
  EXPECT_EQ(item(loginId_), itemBefore);

  const auto usage = cli({"delete"});
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.err.find("Try 'zandrel-cli --help'"), std::string::npos) << usage.err;
}

// With the vault timeout "Never" the vault opens without a password, but an item marked to ask for
// the master password again asks before it is changed or deleted, as the window does and as `get`
// does before it shows a secret. Items not marked so do not ask.
TEST_F(ItemCommandsTest, AnItemThatAsksAgainAsksBeforeItIsChangedOrDeleted) {
  const std::string guardedId = seeder_.addLogin("Guarded", "me", "guarded-password", "", CipherRepromptType::Password);
  {
    SqliteStorage storage(dataDir_.path());
    storage.set(storage_key::Settings, R"({"vaultTimeout":-2})");
  }
  // One unlock with the password under "Never" keeps the key that opens the vault from then on.
  ASSERT_EQ(cli({"list"}, PASSWORD + "\n").exitCode, 0);
  ASSERT_EQ(cli({"list"}).exitCode, 0);

  struct Refusal {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;
  };
  const std::vector<Refusal> refusals = {
      {{"edit", guardedId}, "", "No input was given\n"},
      {{"edit", guardedId}, "wrong\n{\"name\": \"Renamed\"}", "Invalid master password\n"},
      {{"delete", guardedId}, "", "No input was given\n"},
      {{"delete", guardedId, "--permanent"}, "wrong\n", "Invalid master password\n"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(testing::PrintToString(refusal.arguments) + " " + refusal.input);
    const auto result = cli(refusal.arguments, refusal.input);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.err, refusal.message);
  }
  EXPECT_EQ(item(guardedId)["name"], "Guarded");
  EXPECT_EQ(list("trash").find(guardedId), std::string::npos);

  const auto renamed = withItem({"edit", guardedId}, R"({"name": "Renamed"})");
  ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
  EXPECT_EQ(item(guardedId)["name"], "Renamed");
  ASSERT_EQ(cli({"delete", guardedId}, PASSWORD + "\n").exitCode, 0);
  EXPECT_NE(list("trash").find(guardedId), std::string::npos);

  const auto unguarded = cli({"edit", loginId_}, R"({"favorite": true})");
  ASSERT_EQ(unguarded.exitCode, 0) << unguarded.err;
  EXPECT_EQ(item(loginId_)["favorite"], true);
}

}  // namespace
}  // namespace zandrel
