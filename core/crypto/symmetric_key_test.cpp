/*
 * Pins down the length rule and the split of a key: 64 bytes give two halves, 32 bytes give one,
 * and the other lengths tried are refused. The last test takes a random key out to base64 and
 * back.
 */
#include "crypto/symmetric_key.h"

#include <gtest/gtest.h>

#include "crypto/encoding.h"

namespace zandrel {
namespace {

TEST(SymmetricKey, SplitsA64ByteKeyIntoEncryptionThenMacHalf) {
  Bytes material(64);
  // Each byte holds its own index, so swapped or overlapping halves would show: the first must
  // read 0 to 31, the second 32 to 63.
  for (std::size_t i = 0; i < material.size(); ++i) material[i] = static_cast<std::uint8_t>(i);
  const SymmetricKey key(material);
  EXPECT_TRUE(key.hasMac());
  EXPECT_EQ(key.encType(), 2);
  EXPECT_EQ(Bytes(key.encKey().begin(), key.encKey().end()), Bytes(material.begin(), material.begin() + 32));
  ASSERT_TRUE(key.macKey().has_value());
  EXPECT_EQ(Bytes(key.macKey()->begin(), key.macKey()->end()), Bytes(material.begin() + 32, material.end()));
  EXPECT_EQ(key.key(), material);
}

TEST(SymmetricKey, A32ByteKeyHasNoMacHalf) {
  const SymmetricKey key(Bytes(32, 7));
  EXPECT_FALSE(key.hasMac());
  EXPECT_EQ(key.encType(), 0);
  EXPECT_FALSE(key.macKey().has_value());
  EXPECT_EQ(key.encKey().size(), 32u);
}

TEST(SymmetricKey, RefusesOtherLengths) {
  // These include the neighbours of 32 and 64, where an off-by-one check would slip.
  for (std::size_t length : {0u, 16u, 31u, 33u, 48u, 63u, 65u, 128u}) {
    SCOPED_TRACE(length);
    try {
      SymmetricKey key{Bytes(length, 1)};
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "Unsupported key length " + std::to_string(length));
    }
  }
}

TEST(SymmetricKey, RoundTripsThroughBase64) {
  const SymmetricKey generated = SymmetricKey::generate();
  EXPECT_EQ(generated.key().size(), 64u);
  EXPECT_NE(generated.key(), SymmetricKey::generate().key());
  EXPECT_EQ(SymmetricKey::fromB64(generated.toB64()).key(), generated.key());
  EXPECT_EQ(generated.toB64(), toBase64(generated.key()));
  // "AAAA" is well-formed base64 for three bytes, so here it is the key length that is refused.
  EXPECT_THROW(SymmetricKey::fromB64("AAAA"), std::invalid_argument);
  EXPECT_THROW(SymmetricKey::fromB64("not base64!"), std::invalid_argument);
}

}  // namespace
}  // namespace zandrel
