/*
 * Checks the path from password and e-mail to the master key, the server and local hashes and the
 * stretched key, and the choice between PBKDF2 and Argon2id. The known answers form a chain: both
 * hashes and the stretched key are computed from the master key, so a change to the password, salt
 * or iteration count invalidates all of them together. The KDF tests instead compare with direct
 * calls to pbkdf2Sha256 and argon2id, so they check how settings are passed on, not the
 * primitives.
 */
#include "crypto/master_key.h"

#include <gtest/gtest.h>

#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "crypto/kdf.h"
#include "testsupport/hex.h"

namespace zandrel {
namespace {

using test::hexBytes;

// Known answers made with the openssl command-line tool, independently of this code:
//   master key  = kdf PBKDF2 SHA256, pass "pa$$ word", salt "user@example.com", iter 5000, 32 bytes
//   server hash = kdf PBKDF2 SHA256, hexpass <master key>, salt "pa$$ word", iter 1 (base64)
//   local hash  = the same with iter 2
//   stretched   = kdf HKDF EXPAND_ONLY, hexkey <master key>, info "enc", then info "mac"
constexpr const char* kPassword = "pa$$ word";
// KDF number, iterations, memory in MiB, parallelism. PBKDF2 uses neither of the last two, so they
// stay empty.
const KdfConfig kPbkdf2{0, 5000, std::nullopt, std::nullopt};
constexpr const char* kMasterKey = "71355cb5520583f38e640527b50fbc93d3f1c7bd82ccd9b76e3dded59b17d358";
constexpr const char* kServerHash = "2XvbMhdERpr/w7OgEULSMNpZ0rZh1FPHkZXrHkbyVxE=";
constexpr const char* kLocalHash = "iImBTJdv8j3pF5i/wmaBArcsHfJNnr7HCppjcxImfgs=";
// 64 bytes in hex: the first literal is the "enc" half, the second the "mac" half. Swapping them
// would break the order stretchKey must keep.
constexpr const char* kStretched =
    "70d376c5197e7c508dcad594932681ca07ecbba4165349e81b85a4221e76bebf"
    "c805d46c8b4f447fdd333a9dc439253cb26fd4f1e0ae5bd4194345484c563c53";

TEST(MasterKey, MatchesIndependentlyComputedValues) {
  const Bytes masterKey = deriveMasterKey(kPassword, "user@example.com", kPbkdf2);
  EXPECT_EQ(toHex(masterKey), kMasterKey);
  // Relies on the default iteration count, which the next line spells out, so a changed default
  // fails here alone.
  EXPECT_EQ(hashMasterKey(kPassword, masterKey), kServerHash);
  EXPECT_EQ(hashMasterKey(kPassword, masterKey, 1), kServerHash);
  EXPECT_EQ(hashMasterKey(kPassword, masterKey, 2), kLocalHash);
  EXPECT_EQ(toHex(stretchKey(masterKey).key()), kStretched);
}

TEST(MasterKey, EmailIsTrimmedAndLowerCasedButThePasswordIsNot) {
  EXPECT_EQ(toHex(deriveMasterKey(kPassword, "  User@EXAMPLE.com\n", kPbkdf2)), kMasterKey);
  // A leading space or another letter case must change the key, or passwords that differ would
  // open the same account.
  EXPECT_NE(toHex(deriveMasterKey(" pa$$ word", "user@example.com", kPbkdf2)), kMasterKey);
  EXPECT_NE(toHex(deriveMasterKey("PA$$ WORD", "user@example.com", kPbkdf2)), kMasterKey);
}

TEST(NormalizeEmail, Cases) {
  struct Case {
    const char* given;
    const char* expected;
  };
  const Case cases[] = {
      {"user@example.com", "user@example.com"},
      {"  USER@Example.COM\t\r\n", "user@example.com"},
      {"\xC2\xA0user@example.com\xE3\x80\x80", "user@example.com"},      // no-break and ideographic space
      {"\xE2\x80\xA8user@example.com\xEF\xBB\xBF", "user@example.com"},  // line separator, BOM
      {"us er@example.com", "us er@example.com"},                        // inner space kept
      {"\xC3\x89MILE@EXAMPLE.COM", "\xC3\xA9mile@example.com"},          // É
      {"\xC4\xB0"
       "x@example.com",
       "i\xCC\x87x@example.com"},                                                          // İ maps to two code points
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3@x.gr", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82@x.gr"},  // final sigma
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(normalizeEmail(c.given), c.expected);
  }
}

TEST(DeriveKeyFromPassword, KdfValuesOtherThanArgon2idMeanPbkdf2) {
  const Bytes pbkdf2 = pbkdf2Sha256(bytesOf("pw"), bytesOf("salt"), 10);
  EXPECT_EQ(deriveKeyFromPassword("pw", "salt", {0, 10, std::nullopt, std::nullopt}), pbkdf2);
  // KDF number 2 falls back to PBKDF2 even with memory and parallelism set, and both are ignored:
  // the result equals the plain 10-iteration key.
  EXPECT_EQ(deriveKeyFromPassword("pw", "salt", {2, 10, 64, 4}), pbkdf2);
  EXPECT_THROW(deriveKeyFromPassword("pw", "salt", {0, 0, std::nullopt, std::nullopt}), std::invalid_argument);
  EXPECT_THROW(deriveKeyFromPassword("pw", "salt", {0, -5, std::nullopt, std::nullopt}), std::invalid_argument);
}

TEST(DeriveKeyFromPassword, Argon2idIsSaltedWithTheSha256OfTheSaltText) {
  const Bytes salt = sha256(bytesOf("user@example.com"));
  // The config {1, 2, 1, 2} means 2 passes, 1 MiB (1 * 1024 = 1024 KiB) and 2 lanes, for 32 bytes
  // of output.
  EXPECT_EQ(deriveKeyFromPassword("pw", "user@example.com", {1, 2, 1, 2}),
            argon2id(bytesOf("pw"), salt, 2, 1024, 2, 32));
  // deriveMasterKey normalises the e-mail before it is hashed, so the space and capitals lead to
  // the same salt.
  EXPECT_EQ(deriveMasterKey("pw", " User@Example.com", {1, 2, 1, 2}), argon2id(bytesOf("pw"), salt, 2, 1024, 2, 32));
}

TEST(DeriveKeyFromPassword, Argon2idDefaultsTo64MiBAnd4Lanes) {
  // One pass keeps the two 64 MiB runs cheap.
  const Bytes salt = sha256(bytesOf("user@example.com"));
  // Absent memory and parallelism become 64 MiB (64 * 1024 = 65536 KiB) and 4 lanes.
  EXPECT_EQ(deriveKeyFromPassword("pw", "user@example.com", {1, 1, std::nullopt, std::nullopt}),
            argon2id(bytesOf("pw"), salt, 1, 65536, 4, 32));
}

TEST(DeriveKeyFromPassword, Argon2idParameterErrorsPassUp) {
  try {
    // A memory of 0 is a given value, not an absent one, so the default does not replace it.
    // Argon2 needs 8 KiB per lane, hence 8 * 4 = 32 KiB in the message.
    deriveKeyFromPassword("pw", "salt", {1, 3, 0, 4});
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Argon2id memory must be at least 32 KiB for a parallelism of 4");
  }
  // These settings are valid in themselves; the empty password is what gets refused.
  EXPECT_THROW(deriveKeyFromPassword("", "salt", {1, 3, 1, 1}), std::invalid_argument);
  EXPECT_THROW(deriveKeyFromPassword("pw", "salt", {1, 3, -1, 1}), std::invalid_argument);
  EXPECT_THROW(deriveKeyFromPassword("pw", "salt", {1, 0, 1, 1}), std::invalid_argument);
}

TEST(PrepareLogin, DerivesOnceForBothHashes) {
  const PreparedLogin prepared = prepareLogin(" USER@example.com ", kPassword, kPbkdf2);
  EXPECT_EQ(toHex(prepared.masterKey), kMasterKey);
  EXPECT_EQ(prepared.serverHash, kServerHash);
  EXPECT_EQ(prepared.localHash, kLocalHash);
  EXPECT_EQ(prepared.kdf, kPbkdf2);
  EXPECT_NE(prepared.serverHash, prepared.localHash);
  // 32 bytes make 44 Base64 characters, padding included.
  EXPECT_EQ(prepared.serverHash.size(), 44u);
  EXPECT_EQ(prepared.localHash.size(), 44u);
}

TEST(KdfConfig, Defaults) {
  EXPECT_EQ(defaultKdfConfig(), (KdfConfig{0, 600000, std::nullopt, std::nullopt}));
  EXPECT_EQ(defaultArgon2idConfig(), (KdfConfig{1, 3, 64, 4}));
  EXPECT_TRUE(defaultArgon2idConfig().usesArgon2id());
  EXPECT_FALSE((KdfConfig{2, 1, std::nullopt, std::nullopt}).usesArgon2id());
}

}  // namespace
}  // namespace zandrel
