#include "crypto/aes_cbc.h"

#include <gtest/gtest.h>

#include "crypto/encoding.h"
#include "testsupport/hex.h"

namespace zandrel {
namespace {

using test::hexBytes;

const Bytes kKey = hexBytes("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIv = hexBytes("000102030405060708090a0b0c0d0e0f");

TEST(AesCbc, MatchesNistSp800_38a) {
  // F.2.5 CBC-AES256.Encrypt, first two blocks; PKCS#7 then adds a block of padding.
  const Bytes plaintext = hexBytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const Bytes ciphertext = aesCbcEncrypt(plaintext, kIv, kKey);
  ASSERT_EQ(ciphertext.size(), 48u);
  EXPECT_EQ(toHex(ByteView(ciphertext).first(32)), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
  EXPECT_EQ(aesCbcDecrypt(ciphertext, kIv, kKey), plaintext);
}

TEST(AesCbc, EmptyPlaintextIsOneBlockOfPadding) {
  const Bytes ciphertext = aesCbcEncrypt({}, kIv, kKey);
  EXPECT_EQ(ciphertext.size(), 16u);
  EXPECT_TRUE(aesCbcDecrypt(ciphertext, kIv, kKey).empty());
}

TEST(AesCbc, FailsOnBadLengthOrPadding) {
  const Bytes ciphertext = aesCbcEncrypt(bytesOf("attack at dawn"), kIv, kKey);
  Bytes otherKey = kKey;
  otherKey[0] ^= 1;
  EXPECT_THROW(aesCbcDecrypt({}, kIv, kKey), std::runtime_error);
  EXPECT_THROW(aesCbcDecrypt(ByteView(ciphertext).first(15), kIv, kKey), std::runtime_error);
  // A wrong key almost always yields broken padding; this key and value are known to.
  EXPECT_THROW(aesCbcDecrypt(ciphertext, kIv, otherKey), std::runtime_error);
  EXPECT_THROW(aesCbcEncrypt({}, ByteView(kIv).first(8), kKey), std::invalid_argument);
  EXPECT_THROW(aesCbcDecrypt(ciphertext, kIv, ByteView(kKey).first(16)), std::invalid_argument);
}

// Each thread's context keeps its key schedule between calls; a change of key or of direction,
// and a failed decryption in between, must not show in any result.
TEST(AesCbc, RepeatedAndChangingKeysGiveTheStandardResults) {
  const Bytes plaintext = hexBytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const std::string expected = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d";
  Bytes otherKey = kKey;
  otherKey[31] ^= 0x80;
  const Bytes other = aesCbcEncrypt(bytesOf("attack at dawn"), kIv, otherKey);
  for (int round = 0; round < 2; ++round) {
    const Bytes ciphertext = aesCbcEncrypt(plaintext, kIv, kKey);
    EXPECT_EQ(toHex(ByteView(ciphertext).first(32)), expected);
    EXPECT_EQ(aesCbcEncrypt(plaintext, kIv, kKey), ciphertext);
    EXPECT_EQ(aesCbcDecrypt(ciphertext, kIv, kKey), plaintext);
    EXPECT_EQ(aesCbcDecrypt(other, kIv, otherKey), bytesOf("attack at dawn"));
    EXPECT_THROW(aesCbcDecrypt(ByteView(ciphertext).first(32), kIv, kKey), std::runtime_error);
    EXPECT_EQ(aesCbcDecrypt(ciphertext, kIv, kKey), plaintext);
  }
}

}  // namespace
}  // namespace zandrel
