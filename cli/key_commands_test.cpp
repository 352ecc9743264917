#include <gtest/gtest.h>

#include <regex>

#include "cli_runner.h"

namespace zandrel::test {
namespace {

const std::string kRfcSeed = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

TEST(TotpCommandTest, PrintsTheCodeAndTheSecondsLeft) {
  const CommandResult plain = runCli({"totp", "otpauth://totp/x?secret=" + kRfcSeed + "&digits=8", "--at", "59000"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, "94287082 (1 s remaining)\n");

  const CommandResult json = runCli({"totp", kRfcSeed, "--at=1111111109000", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(jsonLine(json), nlohmann::json::parse(R"({"code": "081804", "period": 30, "remaining": 1})"));

  const CommandResult now = runCli({"totp", kRfcSeed});
  EXPECT_TRUE(std::regex_match(now.out, std::regex(R"([0-9]{6} \([0-9]+ s remaining\)\n)"))) << now.out;

  // Without the argument the key comes from standard input, so it need not show in the process list.
  const CommandResult piped = runCli({"totp", "--at", "59000"}, "otpauth://totp/x?secret=" + kRfcSeed + "&digits=8\n");
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out, "94287082 (1 s remaining)\n");
}

TEST(TotpCommandTest, KeyWithoutACodeFails) {
  for (const char* key : {"not base32 at all!", "otpauth://totp/x?issuer=nobody", "A"}) {
    const CommandResult result = runCli({"totp", key});
    EXPECT_EQ(result.exitCode, 1) << key;
    EXPECT_EQ(result.err, "Invalid authenticator key\n") << key;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(runCli({"totp"}).err, "No input was given\n");
  EXPECT_EQ(runCli({"totp", kRfcSeed, "--at", "-5"}).exitCode, 2);
}

TEST(StrengthCommandTest, PrintsScoreLabelAndBits) {
  const CommandResult plain = runCli({"strength", "Xk7#mP2$vR9!"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, "Score 3 (Good), 78.8 bits\n");

  const CommandResult json =
      runCli({"strength", "Xk7#alicePq2$", "--input", "Alice Smith", "--input", "alice", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto object = jsonLine(json);
  EXPECT_EQ(object.at("score"), 2);
  EXPECT_EQ(object.at("label"), "Weak");
  EXPECT_NEAR(object.at("bits").get<double>(), 55.4, 0.05);

  EXPECT_EQ(runCli({"strength"}, "Xk7#mP2$vR9!\n").out, plain.out);
  EXPECT_EQ(runCli({"strength", ""}).out, "Score 0, 0.0 bits\n");
  EXPECT_EQ(runCli({"strength", "--", "--looks-like-an-option"}).exitCode, 0);
}

TEST(SshCommandsTest, KeygenPrintsKeyPairAndFingerprintThatAgree) {
  const CommandResult json = runCli({"ssh-keygen", "--comment", "jo@laptop", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto key = jsonLine(json);
  EXPECT_EQ(key.size(), 3u);
  EXPECT_TRUE(key.at("privateKey").get<std::string>().starts_with("-----BEGIN OPENSSH PRIVATE KEY-----\n"));
  const std::string publicKey = key.at("publicKey");
  EXPECT_TRUE(publicKey.ends_with(" jo@laptop"));

  const CommandResult fingerprint = runCli({"ssh-fingerprint", publicKey});
  ASSERT_EQ(fingerprint.exitCode, 0) << fingerprint.err;
  EXPECT_EQ(fingerprint.out, key.at("keyFingerprint").get<std::string>() + "\n");
  EXPECT_EQ(jsonLine(runCli({"ssh-fingerprint", publicKey, "--json"})).at("keyFingerprint"), key.at("keyFingerprint"));

  const CommandResult plain = runCli({"ssh-keygen"});
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_TRUE(
      std::regex_search(plain.out, std::regex("-----END OPENSSH PRIVATE KEY-----\nssh-ed25519 [A-Za-z0-9+/]{68}\n"
                                              "SHA256:[A-Za-z0-9+/]{43}\n$")));
}

TEST(SshCommandsTest, BadPublicKeyFailsWithItsMessage) {
  const CommandResult oneWord = runCli({"ssh-fingerprint", "ssh-ed25519"});
  EXPECT_EQ(oneWord.exitCode, 1);
  EXPECT_EQ(oneWord.err, "Invalid public key\n");

  const CommandResult notBase64 = runCli({"ssh-fingerprint", "ssh-ed25519 ***"});
  EXPECT_EQ(notBase64.exitCode, 1);
  EXPECT_FALSE(notBase64.err.empty());
  EXPECT_EQ(notBase64.out, "");
}

}  // namespace
}  // namespace zandrel::test
