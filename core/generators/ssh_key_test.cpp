#include "generators/ssh_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "testsupport/run_command.h"
#include "testsupport/temp_dir.h"

namespace zandrel {
namespace {

std::filesystem::path writeFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
  // OpenSSH refuses private key files that others can read.
  chmod(path.c_str(), 0600);
  return path;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> result;
  for (std::string word; stream >> word;) result.push_back(word);
  return result;
}

// What `ssh-keygen -l` prints: "<bits> SHA256:<digest> <comment> (<TYPE>)".
std::string opensshFingerprint(const std::filesystem::path& publicKeyFile) {
  const test::CommandResult result = test::runCommand({"ssh-keygen", "-l", "-E", "sha256", "-f", publicKeyFile});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto parts = words(result.out);
  return parts.size() >= 2 ? parts[1] : "";
}

TEST(SshKeyTest, GeneratedKeyHasOpenSshShapes) {
  const SshKeyMaterial key = generateSshKey();
  EXPECT_TRUE(std::regex_match(key.publicKey, std::regex("ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAI[A-Za-z0-9+/]{43}")))
      << key.publicKey;
  EXPECT_TRUE(std::regex_match(key.keyFingerprint, std::regex("SHA256:[A-Za-z0-9+/]{43}")));
  EXPECT_EQ(sshFingerprint(key.publicKey), key.keyFingerprint);

  const std::string privateKey(key.privateKey);
  const auto lines = words(privateKey);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_TRUE(privateKey.starts_with("-----BEGIN OPENSSH PRIVATE KEY-----\n"));
  EXPECT_TRUE(privateKey.ends_with("\n-----END OPENSSH PRIVATE KEY-----\n"));
  for (std::size_t i = 4; i + 4 < lines.size(); ++i) {
    if (i + 5 < lines.size()) {
      EXPECT_EQ(lines[i].size(), 70u) << i;
    }
    EXPECT_LE(lines[i].size(), 70u) << i;
  }
}

TEST(SshKeyTest, OpenSshReadsTheGeneratedPrivateKeyAndAgreesOnTheFingerprint) {
  test::TempDir dir;
  for (const std::string comment : {"", "jo@laptop"}) {
    const SshKeyMaterial key = generateSshKey(comment);
    const auto privateFile = writeFile(dir.path() / "id", std::string(key.privateKey));
    const test::CommandResult derived = test::runCommand({"ssh-keygen", "-y", "-f", privateFile});
    ASSERT_EQ(derived.exitCode, 0) << derived.err;
    const auto derivedWords = words(derived.out);
    const auto ourWords = words(key.publicKey);
    ASSERT_GE(derivedWords.size(), 2u);
    EXPECT_EQ(derivedWords[0], ourWords[0]);
    EXPECT_EQ(derivedWords[1], ourWords[1]);
    if (!comment.empty()) {
      EXPECT_EQ(ourWords.back(), comment);
    }

    EXPECT_EQ(opensshFingerprint(writeFile(dir.path() / "id.pub", key.publicKey + "\n")), key.keyFingerprint);
  }
}

TEST(SshKeyTest, FingerprintOfKeysMadeByOpenSshMatchesItsOwn) {
  test::TempDir dir;
  for (const char* type : {"ed25519", "ecdsa", "rsa"}) {
    const auto file = dir.path() / type;
    const test::CommandResult made =
        test::runCommand({"ssh-keygen", "-q", "-t", type, "-N", "", "-C", "someone@somewhere", "-f", file});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ifstream in(file.string() + ".pub");
    std::string publicKey;
    std::getline(in, publicKey);
    EXPECT_EQ(sshFingerprint(publicKey), opensshFingerprint(file.string() + ".pub")) << type;
  }
}

TEST(SshKeyTest, FingerprintIgnoresTypeCommentAndSurroundingSpace) {
  const SshKeyMaterial key = generateSshKey();
  const std::string blob = words(key.publicKey)[1];
  EXPECT_EQ(sshFingerprint("ssh-ed25519 " + blob + " a long comment here"), key.keyFingerprint);
  EXPECT_EQ(sshFingerprint("\n\t ssh-rsa\u00a0\u00a0" + blob + "  \r\n"), key.keyFingerprint);
}

TEST(SshKeyTest, MalformedPublicKeysFailWithTheirMessage) {
  for (const char* text : {"", "   ", "ssh-ed25519", "  AAAAC3NzaC1lZDI1NTE5  \n"}) {
    try {
      sshFingerprint(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "Invalid public key");
    }
  }
  for (const char* text : {"ssh-ed25519 not*base64", "ssh-ed25519 A", "x \xff\xfe"}) {
    EXPECT_THROW(sshFingerprint(text), std::invalid_argument) << text;
  }
}

TEST(SshKeyTest, TwoGeneratedKeysDifferInEveryField) {
  const SshKeyMaterial a = generateSshKey();
  const SshKeyMaterial b = generateSshKey();
  EXPECT_NE(a.privateKey, b.privateKey);
  EXPECT_NE(a.publicKey, b.publicKey);
  EXPECT_NE(a.keyFingerprint, b.keyFingerprint);
}

}  // namespace
}  // namespace zandrel
