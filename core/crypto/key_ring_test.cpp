/*
 * Builds key rings from organisation keys wrapped with a real RSA key pair and checks which keys
 * come out and what is written to stderr. The pair is shared by the whole suite, while the user
 * key and the private key encrypted with it are made anew for each test. Failures are meant to be
 * skipped rather than thrown, so the captured text is what tells one cause from another.
 */
#include "crypto/key_ring.h"

#include <gtest/gtest.h>

#include "crypto/enc_string.h"
#include "crypto/encoding.h"

namespace zandrel {
namespace {

// Diagnostics go to stderr; the tests read them to check what was reported and that no key
// material was.
class KeyRingTest : public ::testing::Test {
 protected:
  // Generating an RSA pair is slow, so it is done once, before the first test's members are
  // initialised from it.
  static void SetUpTestSuite() { pair_ = new RsaKeyPair(generateRsaKeyPair()); }
  static void TearDownTestSuite() {
    delete pair_;
    pair_ = nullptr;
  }
  static const RsaKeyPair& pair() { return *pair_; }

  // Must stay declared before encryptedPrivateKey_, whose initialiser encrypts with it; members
  // are initialised in order of declaration.
  SymmetricKey userKey_ = SymmetricKey::generate();
  std::string encryptedPrivateKey_ = encryptBytes(pair().privateKey, userKey_).toString();

 private:
  static RsaKeyPair* pair_;
};
RsaKeyPair* KeyRingTest::pair_ = nullptr;

TEST_F(KeyRingTest, DecryptPrivateKeyCases) {
  EXPECT_EQ(decryptPrivateKey(encryptedPrivateKey_, userKey_), pair().privateKey);
  EXPECT_FALSE(decryptPrivateKey(std::nullopt, userKey_).has_value());
  EXPECT_FALSE(decryptPrivateKey("", userKey_).has_value());

  ::testing::internal::CaptureStderr();
  // A well-formed value under the wrong key fails at the MAC, while the junk text below fails at
  // parsing. Both give none.
  EXPECT_FALSE(decryptPrivateKey(encryptedPrivateKey_, SymmetricKey::generate()).has_value());
  EXPECT_FALSE(decryptPrivateKey("2.junk", userKey_).has_value());
  const std::string diagnostics = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(diagnostics,
            "Could not decrypt private key: MAC mismatch\n"
            "Could not decrypt private key: Malformed encrypted value\n");
}

TEST_F(KeyRingTest, UnwrapsEachOrganisationKeyAndSkipsTheBadOnes) {
  const SymmetricKey orgA = SymmetricKey::generate();
  const SymmetricKey orgB = SymmetricKey::generate();
  // The bad entries fail at different points: org-bad is wrapped for another pair and does not
  // decrypt, while org-short and org-no-mac-half decrypt but have the wrong length. An empty
  // wrapped key is passed over without a report, so org-nokey is missing from the expected text.
  const std::vector<WrappedOrganizationKey> organizations{
      {"org-a", rsaEncrypt(orgA.key(), pair().publicKey)},
      {"org-bad", rsaEncrypt(orgA.key(), generateRsaKeyPair().publicKey)},
      {"org-short", rsaEncrypt(Bytes(16, 1), pair().publicKey)},
      {"org-no-mac-half", rsaEncrypt(Bytes(32, 1), pair().publicKey)},
      {"org-nokey", ""},
      {"org-b", rsaEncrypt(orgB.key(), pair().publicKey)},
  };
  ::testing::internal::CaptureStderr();
  const KeyRing ring = buildKeyRing(userKey_, encryptedPrivateKey_, organizations);
  const std::string diagnostics = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(ring.userKey.key(), userKey_.key());
  ASSERT_EQ(ring.orgKeys.size(), 2u);
  EXPECT_EQ(ring.orgKeys.at("org-a").key(), orgA.key());
  EXPECT_EQ(ring.orgKeys.at("org-b").key(), orgB.key());
  EXPECT_EQ(diagnostics,
            "Could not decrypt organization key org-bad: RSA decryption failed\n"
            "Could not decrypt organization key org-short: An organization key must be 64 bytes, not 16\n"
            "Could not decrypt organization key org-no-mac-half: An organization key must be 64 bytes, not 32\n");
}

TEST_F(KeyRingTest, WithoutAPrivateKeyThereAreNoOrganisationKeys) {
  const std::vector<WrappedOrganizationKey> organizations{
      {"org-a", rsaEncrypt(SymmetricKey::generate().key(), pair().publicKey)}};
  EXPECT_TRUE(buildKeyRing(userKey_, std::nullopt, organizations).orgKeys.empty());
  ::testing::internal::CaptureStderr();
  // The private key is encrypted under a different user key, so it cannot be opened. That is
  // reported once, not per organisation, and the ring still carries the user key.
  const KeyRing ring =
      buildKeyRing(userKey_, encryptBytes(pair().privateKey, SymmetricKey::generate()).toString(), organizations);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Could not decrypt private key: MAC mismatch\n");
  EXPECT_TRUE(ring.orgKeys.empty());
  EXPECT_EQ(ring.userKey.key(), userKey_.key());
  EXPECT_TRUE(buildKeyRing(userKey_, encryptedPrivateKey_, {}).orgKeys.empty());
}

}  // namespace
}  // namespace zandrel
