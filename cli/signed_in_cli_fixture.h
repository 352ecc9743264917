#pragma once
// What the command tests that need a signed-in account share: the devserver, a private data
// directory and a private Secret Service, so one command's sign-in is the next command's, as it
// is between the desktop application and the command line; and a second installation that makes
// the account and its items through the core, as the desktop application would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/curl_http_client.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/private_secret_service.h"
#include "testsupport/run_command.h"
#include "testsupport/temp_dir.h"

namespace zandrel::test {

// Registers the account and creates its items through the core.
class Seeder {
 public:
  explicit Seeder(DevServer& server) : device_(http_, server.baseUrl()) {}

  void registerAndSignIn(const std::string& email) {
    device_.registerAccount(email);
    device_.signIn(email);
  }

  std::string addLogin(const std::string& name, const std::string& username, const std::string& password,
                       const std::string& totp = "", CipherRepromptType reprompt = CipherRepromptType::None) {
    CipherView view = newCipherView(CipherType::Login);
    view.name = name;
    view.login->username = username;
    view.login->password = password;
    view.login->totp = totp;
    view.reprompt = reprompt;
    return device_.core().vaultActions().saveCipher(view, {}).id;
  }

  std::string addNote(const std::string& name, const std::string& notes) {
    CipherView view = newCipherView(CipherType::SecureNote);
    view.name = name;
    view.notes = notes;
    view.favorite = true;
    return device_.core().vaultActions().saveCipher(view, {}).id;
  }

 private:
  CurlHttpClient http_;
  AppInstallation device_;
};

class SignedInCliTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static std::string why;
    static const auto service = PrivateSecretService::start(why);
    secretService_ = service.get();
    whyNoSecretService_ = &why;
  }

  void SetUp() override {
    if (!secretService_) GTEST_SKIP() << "no private Secret Service: " << *whyNoSecretService_;
  }

  // Runs zandrel-cli on this test's data directory with `input` as its standard input.
  CommandResult cli(std::vector<std::string> arguments, const std::string& input = {}) {
    arguments.insert(arguments.begin(), ZANDREL_CLI_PATH);
    arguments.insert(arguments.end(), {"--data-dir", dataDir_.path().string()});
    return runCommand(arguments, input);
  }

  // `moreInput` follows the master password's line on standard input (a two-step code).
  CommandResult login(const std::string& email, std::vector<std::string> extra = {},
                      const std::string& moreInput = {}) {
    std::vector<std::string> arguments{"login", "--server", server_.baseUrl(), "--email", email};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return cli(arguments, kTestPassword + "\n" + moreInput);
  }

  static nlohmann::json json(const CommandResult& result) { return nlohmann::json::parse(result.out); }

  inline static PrivateSecretService* secretService_ = nullptr;
  inline static const std::string* whyNoSecretService_ = nullptr;
  DevServer server_{DevServerOptions{3600}};
  TempDir dataDir_;
  Seeder seeder_{server_};
};

}  // namespace zandrel::test
