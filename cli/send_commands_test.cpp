// The send commands run as the real binary against the devserver (see SignedInCliTest): what
// they print, and what the server and the next command see afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "signed_in_cli_fixture.h"

namespace zandrel {
namespace {

const std::string& PASSWORD = test::kTestPassword;

class SendCommandsTest : public test::SignedInCliTest {
 protected:
  void SetUp() override {
    test::SignedInCliTest::SetUp();
    if (IsSkipped()) return;
    seeder_.registerAndSignIn("sends@example.test");
    const auto result = login("sends@example.test");
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  nlohmann::json list() {
    const auto result = cli({"send", "list", "--json"}, PASSWORD + "\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return json(result);
  }
};

TEST_F(SendCommandsTest, CreateListRemovePasswordAndDelete) {
  // The send's password and then its text follow the master password on standard input.
  const auto created = cli({"send", "create", "--text-stdin", "--name", "Wifi", "--password-stdin", "--max-access", "3",
                            "--deletion-days", "2", "--hidden", "--json"},
                           PASSWORD + "\nsecret\nThe key is\nunder the mat\n");
  ASSERT_EQ(created.exitCode, 0) << created.err;
  const nlohmann::json answer = json(created);
  const std::string link = answer.at("link");
  EXPECT_EQ(link.rfind(server_.baseUrl() + "/#/send/", 0), 0u) << link;

  auto sends = list();
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(sends[0]["id"], answer["id"]);
  EXPECT_EQ(sends[0]["name"], "Wifi");
  EXPECT_EQ(sends[0]["text"], (nlohmann::json{{"text", "The key is\nunder the mat\n"}, {"hidden", true}}));
  EXPECT_EQ(sends[0]["maxAccessCount"], 3);
  EXPECT_EQ(sends[0]["hasPassword"], true);
  EXPECT_EQ(sends[0]["link"], link);
  EXPECT_FALSE(sends[0].contains("keyMaterial"));

  const std::string id = answer.at("id");
  ASSERT_EQ(cli({"send", "remove-password", id}, PASSWORD + "\n").exitCode, 0);
  EXPECT_EQ(list()[0]["hasPassword"], false);
  ASSERT_EQ(cli({"send", "delete", id}, PASSWORD + "\n").exitCode, 0);
  EXPECT_TRUE(list().empty());
  EXPECT_NE(cli({"send", "delete", id}, PASSWORD + "\n").err.find("Send not found"), std::string::npos);
}

TEST_F(SendCommandsTest, AFileSendIsNamedAfterItsFileAndBadCallsAreRefused) {
  const auto path = dataDir_.path() / "notes.txt";
  std::ofstream(path) << "hello";
  const auto created = cli({"send", "create", "--file", path.string()}, PASSWORD + "\n");
  ASSERT_EQ(created.exitCode, 0) << created.err;
  const auto sends = list();
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(sends[0]["name"], "notes.txt");
  EXPECT_EQ(sends[0]["file"]["fileName"], "notes.txt");
  EXPECT_EQ(created.out, sends[0]["link"].get<std::string>() + "\n");

  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"send", "create", "--text", "a", "--file", path.string()},
                                             {"send", "create"},
                                             {"send", "create", "--text", "a", "--name", "n", "--deletion-days", "32"},
                                             {"send", "shout"}}) {
    const auto refused = cli(arguments, PASSWORD + "\n");
    EXPECT_NE(refused.exitCode, 0) << arguments[2];
  }
  EXPECT_EQ(list().size(), 1u);
}

}  // namespace
}  // namespace zandrel
