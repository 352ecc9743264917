#include "generators/generator_options_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace zandrel::test {
namespace {

using nlohmann::json;

TEST(GeneratorOptionsJsonTest, MissingOrMistypedOptionsTakeTheirDefaults) {
  const auto options = generatorOptionsFromJson(json::parse(R"({
    "type": "passphrase",
    "password": {"length": 20, "special": "yes"},
    "passphrase": {"wordSeparator": ""},
    "username": {"type": "catchall", "domain": "example.org"}
  })"));
  EXPECT_EQ(options.type, GeneratorType::Passphrase);
  EXPECT_EQ(options.password.length, 20);
  EXPECT_FALSE(options.password.special);
  EXPECT_EQ(options.password.minNumbers, 1);
  EXPECT_EQ(options.passphrase.wordSeparator, "");
  EXPECT_EQ(options.passphrase.numWords, 6);
  EXPECT_EQ(options.username.type, UsernameType::Catchall);
  EXPECT_EQ(options.username.domain, "example.org");

  const auto defaults = generatorOptionsFromJson(json("not an object"));
  EXPECT_EQ(defaults.type, GeneratorType::Password);
  EXPECT_EQ(defaults.password.length, 14);
}

struct ModeCase {
  const char* name;
  GeneratorType type;
};

TEST(GeneratorOptionsJsonTest, ModeNames) {
  for (const auto& [name, type] :
       {ModeCase{"password", GeneratorType::Password}, ModeCase{"passphrase", GeneratorType::Passphrase},
        ModeCase{"username", GeneratorType::Username}, ModeCase{"other", GeneratorType::Password}}) {
    EXPECT_EQ(generatorTypeFromName(name), type) << name;
  }
}

TEST(GeneratorOptionsJsonTest, EachModeGeneratesWithItsOwnOptions) {
  GeneratorOptions options;
  options.password.length = 30;
  options.passphrase.numWords = 3;
  options.passphrase.wordSeparator = "_";
  options.username.type = UsernameType::Subaddress;

  EXPECT_EQ(generateValue(options, GeneratorType::Password, "").size(), 30U);
  const SecureString phrase = generateValue(options, GeneratorType::Passphrase, "");
  EXPECT_EQ(std::count(phrase.begin(), phrase.end(), '_'), 2);
  const SecureString username = generateValue(options, GeneratorType::Username, "ana@example.org");
  EXPECT_EQ(username.substr(0, 4), "ana+");
  EXPECT_EQ(username.substr(username.size() - 12), "@example.org");
  EXPECT_EQ(generateValue(options, GeneratorType::Username, ""), "");
}

}  // namespace
}  // namespace zandrel::test
