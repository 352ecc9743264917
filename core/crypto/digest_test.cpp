/*
 * Checks the digests, HMAC and the constant-time comparison against published test vectors and
 * against each other. The HMAC tests also call the function repeatedly with changing keys on one
 * thread, because its context outlives a single call and a stale key would show only then.
 */
#include "crypto/digest.h"

#include <gtest/gtest.h>

#include "crypto/encoding.h"
#include "testsupport/hex.h"

namespace zandrel {
namespace {

using test::hexBytes;
using test::repeatedByte;

// One short input for each algorithm, and the empty input, which must give a proper digest and not
// an error.
TEST(Digest, MatchesTheFipsExamples) {
  const Bytes abc = bytesOf("abc");
  EXPECT_EQ(toHex(sha1(abc)), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(toHex(sha256(abc)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(toHex(sha512(abc)),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  EXPECT_EQ(toHex(sha256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// RFC 4231, test cases 1, 2, 3 and 6.
struct HmacCase {
  // Names the case in the trace when a comparison in the loop fails.
  const char* name;
  Bytes key;
  Bytes data;
  const char* sha256;
  const char* sha512;
};

TEST(Hmac, MatchesRfc4231) {
  // The keys cover different lengths. The 131 bytes of case 6 exceed the block size of both
  // SHA-256 (64) and SHA-512 (128), so that key is hashed before use.
  const HmacCase cases[] = {
      {"case 1", repeatedByte(0x0b, 20), bytesOf("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
       "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
      {"case 2", bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
       "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
      {"case 3", repeatedByte(0xaa, 20), repeatedByte(0xdd, 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
       "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39"
       "bf3e848279a722c806b485a47e67c807b946a337bee8942674278859e13292fb"},
      {"case 6", repeatedByte(0xaa, 131), bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
       "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called without an algorithm to pin the default to SHA-256. The next check names it and must
    // agree.
    EXPECT_EQ(toHex(hmac(c.key, c.data)), c.sha256);
    EXPECT_EQ(toHex(hmac(c.key, c.data, HashAlgorithm::Sha256)), c.sha256);
    EXPECT_EQ(toHex(hmac(c.key, c.data, HashAlgorithm::Sha512)), c.sha512);
  }
}

// SHA-1 takes the same path with a 20-byte result, so this also checks that the output size
// follows the algorithm.
TEST(Hmac, Sha1MatchesRfc2202) {
  EXPECT_EQ(toHex(hmac(repeatedByte(0x0b, 20), bytesOf("Hi There"), HashAlgorithm::Sha1)),
            "b617318655057264e28bc0b6fb378c8ef146be00");
}

TEST(Hmac, OfPartsEqualsHmacOfTheConcatenation) {
  const Bytes key = bytesOf("key");
  // The empty part in the middle must change nothing: "ab", "" and "cd" give the same MAC as
  // "abcd".
  EXPECT_EQ(hmacOfParts(key, {bytesOf("ab"), Bytes{}, bytesOf("cd")}), hmac(key, bytesOf("abcd")));
  // The per-thread context keeps its key between calls: a repeated key, a changed one and the
  // empty key must each give their own standard result.
  const Bytes jefe = bytesOf("Jefe");
  const Bytes question = bytesOf("what do ya want for nothing?");
  const std::string expected = "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843";
  // The first call sets the key and the second repeats it, so a context not properly restarted
  // between messages would give a different second result.
  EXPECT_EQ(toHex(hmac(jefe, question)), expected);
  EXPECT_EQ(toHex(hmac(jefe, question)), expected);
  EXPECT_NE(hmac(key, bytesOf("x")), hmac(bytesOf("other"), bytesOf("x")));
  // An empty key directly after a non-empty one must not be taken as "keep the current key". The
  // repeat checks the same for two empty keys in a row.
  EXPECT_EQ(toHex(hmac({}, {})), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  EXPECT_EQ(toHex(hmac({}, {})), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  // Back to the first key, which must no longer be affected by the empty one.
  EXPECT_EQ(toHex(hmac(jefe, question)), expected);
}

TEST(ConstantTimeEqual, ComparesLengthAndContent) {
  const Bytes a = sha256(bytesOf("a"));
  Bytes changed = a;
  // Flips one bit in the first byte, so the two differ in content but not in length.
  changed[0] ^= 1;
  // The first 31 of the 32 bytes: everything present matches, and only the length tells them
  // apart.
  const Bytes prefix(a.begin(), a.end() - 1);
  EXPECT_TRUE(constantTimeEqual(a, a));
  EXPECT_FALSE(constantTimeEqual(a, changed));
  EXPECT_FALSE(constantTimeEqual(a, prefix));
  // Two empty views are equal, although there is no byte to compare.
  EXPECT_TRUE(constantTimeEqual({}, {}));
}

}  // namespace
}  // namespace zandrel
