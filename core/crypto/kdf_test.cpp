/*
 * Checks the key derivation functions against published vectors and the output of a reference
 * tool, so a change in digest, parameter order or mode shows up as different bytes. Further tests
 * cover the limits on each function's parameters, with the exact message compared for Argon2id.
 * Keys derived by other programs must match these, so the expected values are not to be adjusted
 * to the code.
 */
#include "crypto/kdf.h"

#include <gtest/gtest.h>

#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "testsupport/hex.h"

namespace zandrel {
namespace {

using test::hexBytes;
using test::repeatedByte;

// RFC 7914 section 11 (the cheap one and the 80000-iteration one).
TEST(Pbkdf2Sha256, MatchesRfc7914) {
  EXPECT_EQ(toHex(pbkdf2Sha256(bytesOf("passwd"), bytesOf("salt"), 1, 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  EXPECT_EQ(toHex(pbkdf2Sha256(bytesOf("Password"), bytesOf("NaCl"), 80000, 64)),
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
            "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

TEST(Pbkdf2Sha256, DefaultsTo32BytesAndAcceptsEmptyInputs) {
  const Bytes full = pbkdf2Sha256(bytesOf("passwd"), bytesOf("salt"), 1, 64);
  // PBKDF2 computes its output in independent 32-byte blocks, so the default length gives the
  // first half of the 64-byte result.
  EXPECT_EQ(pbkdf2Sha256(bytesOf("passwd"), bytesOf("salt"), 1), Bytes(full.begin(), full.begin() + 32));
  // Empty views may hold a null pointer; this takes the path where a placeholder address is passed
  // with length 0.
  EXPECT_EQ(pbkdf2Sha256({}, {}, 1).size(), 32u);
  EXPECT_THROW(pbkdf2Sha256(bytesOf("p"), bytesOf("s"), 0), std::invalid_argument);
}

// RFC 5869 test cases 1 to 3 (SHA-256).
struct HkdfCase {
  const char* name;
  Bytes ikm;
  Bytes salt;
  Bytes info;
  // The result of the extract step for these inputs, fed straight to hkdfExpand.
  const char* prk;
  const char* okm;
};

TEST(Hkdf, MatchesRfc5869) {
  // Case 2 uses 80-byte inputs of consecutive values: 00 to 4f for the key, 60 to af for the salt
  // and b0 to ff for the info.
  Bytes longIkm, longSalt, longInfo;
  for (int i = 0; i < 80; ++i) {
    longIkm.push_back(static_cast<std::uint8_t>(i));
    longSalt.push_back(static_cast<std::uint8_t>(0x60 + i));
    longInfo.push_back(static_cast<std::uint8_t>(0xb0 + i));
  }
  const HkdfCase cases[] = {
      {"case 1", repeatedByte(0x0b, 22), hexBytes("000102030405060708090a0b0c"), hexBytes("f0f1f2f3f4f5f6f7f8f9"),
       "077709362c2e32df0ddc3f0dc47bba6390b6c73bb50f9c3122ec844ad7c2b3e5",
       "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
      {"case 2", longIkm, longSalt, longInfo, "06a6b88c5853361a06104c9ceb35b45cef760014904671014a193f40c15fc244",
       "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7827271cb41c65e590e09"
       "da3275600c2f09b8367793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87"},
      {"case 3",
       repeatedByte(0x0b, 22),
       {},
       {},
       "19ef24a32c717b167f33a91d6f648bdf96596776afdb6377ac434c1c293ccb04",
       "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two hex digits stand for one byte, so the 84 digits of case 1 ask for 42 bytes.
    const std::size_t length = std::string_view(c.okm).size() / 2;
    EXPECT_EQ(toHex(hkdf(c.ikm, c.salt, c.info, length)), c.okm);
    // Starting from the published intermediate key leaves extraction out. If this passes while the
    // line above fails, the fault lies in the extract step or the salt.
    EXPECT_EQ(toHex(hkdfExpand(hexBytes(c.prk), c.info, length)), c.okm);
  }
}

TEST(Hkdf, ExpandOf32BytesIsTheFirstHmacBlock) {
  const Bytes prk = sha256(bytesOf("prk"));
  const Bytes info = bytesOf("enc");
  // The first block is the HMAC of the info followed by the counter byte 1, since there is no
  // previous block to put in front.
  EXPECT_EQ(hkdfExpand(prk, info, 32), hmac(prk, concatBytes(info, Bytes{0x01})));
}

TEST(Hkdf, RejectsLengthsTheCounterCannotReach) {
  const Bytes prk = sha256(bytesOf("prk"));
  // 255 blocks of 32 bytes is the last length allowed; one byte more would need a 256th block.
  EXPECT_EQ(hkdfExpand(prk, {}, 8160).size(), 8160u);
  EXPECT_THROW(hkdfExpand(prk, {}, 8161), std::invalid_argument);
  EXPECT_THROW(hkdfExpand(prk, {}, 0), std::invalid_argument);
}

// The tool takes its -m option as a power of two in KiB, so 16 stands for 65536 KiB and 5 for 32
// KiB, the figures passed here.
TEST(Argon2id, MatchesTheReferenceTool) {
  // Produced with the reference command-line tool:
  //   echo -n password | argon2 somesalt -id -t 2 -m 16 -p 4 -l 32 -r     (64 MiB)
  EXPECT_EQ(toHex(argon2id(bytesOf("password"), bytesOf("somesalt"), 2, 65536, 4, 32)),
            "1a9677b0afe81fda7b548895e7a1bfeb8668ffc19a530e37e088a668fab1c02a");
  //   echo -n password | argon2 somesalt -id -t 2 -m 5 -p 4 -l 32 -r      (32 KiB, the floor for 4 lanes)
  EXPECT_EQ(toHex(argon2id(bytesOf("password"), bytesOf("somesalt"), 2, 32, 4, 32)),
            "d74d7db154b312931625cde5a51f76bc52113b4b0515aa94952203b3cc45b800");
}

TEST(Argon2id, ChecksItsParametersFirst) {
  struct Case {
    const char* name;
    std::size_t passwordLength;
    std::size_t saltLength;
    std::int64_t iterations;
    std::int64_t memoryKiB;
    std::int64_t parallelism;
    std::size_t length;
    const char* message;
  };
  // Each row breaks one parameter and keeps the others valid, so the message shows which check
  // fired. With 4 lanes, 32 KiB is just enough and 31 is refused.
  const Case cases[] = {
      {"empty password", 0, 8, 1, 32, 4, 32, "Argon2id needs a password of at least 1 byte"},
      {"short salt", 1, 7, 1, 32, 4, 32, "Argon2id needs a salt of at least 8 bytes"},
      {"no iterations", 1, 8, 0, 32, 4, 32, "Argon2id iterations must be at least 1"},
      {"negative iterations", 1, 8, -3, 32, 4, 32, "Argon2id iterations must be at least 1"},
      {"no lanes", 1, 8, 1, 32, 0, 32, "Argon2id parallelism must be at least 1"},
      {"memory below 8 per lane", 1, 8, 1, 31, 4, 32, "Argon2id memory must be at least 32 KiB for a parallelism of 4"},
      {"huge memory", 1, 8, 1, 1LL << 40, 4, 32, "Argon2id memory is too large"},
      {"short output", 1, 8, 1, 32, 4, 3, "Argon2id output must be at least 4 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      argon2id(Bytes(c.passwordLength, 'p'), Bytes(c.saltLength, 's'), c.iterations, c.memoryKiB, c.parallelism,
               c.length);
      // Reached when nothing was thrown. An exception of another type is not caught here and fails
      // the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // The smallest values that pass together: a 1-byte password, 8-byte salt, one pass, 8 KiB, one
  // lane and 4 bytes of output.
  EXPECT_EQ(argon2id(bytesOf("p"), Bytes(8, 's'), 1, 8, 1, 4).size(), 4u);
}

}  // namespace
}  // namespace zandrel
