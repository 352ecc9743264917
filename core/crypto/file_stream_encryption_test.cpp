/*
 * Sends patterned data through encryptFileStream and back through decryptFile, then feeds it
 * streams whose size differs from the announced one. The key is random in each test, so the
 * ciphertext changes from run to run and the checks rest on the decrypted bytes, the length and
 * the error text.
 */
#include "crypto/file_stream_encryption.h"

#include <gtest/gtest.h>

#include <sstream>

#include "crypto/enc_string.h"
#include "crypto/random.h"

namespace zandrel {
namespace {

SymmetricKey testKey() { return SymmetricKey(randomBytes(64)); }

std::string bytesOf(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 31 + 7);
  return text;
}

// Sizes around the block and the chunk boundaries, where an off-by-one would hide.
TEST(FileStreamEncryption, DecryptsToTheStreamAndHasTheAnnouncedLength) {
  const SymmetricKey key = testKey();
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 1000u, 65535u, 65536u, 65537u, 200000u}) {
    const std::string plain = bytesOf(size);
    std::istringstream in(plain);
    const Bytes encrypted = encryptFileStream(in, size, key);
    EXPECT_EQ(encrypted.size(), encryptedFileLength(size)) << size;
    const Bytes decrypted = decryptFile(encrypted, key);
    EXPECT_EQ(std::string(decrypted.begin(), decrypted.end()), plain) << size;
  }
  // 1000 bytes pad to 1008; the type byte, initialisation vector and MAC add 49, which gives 1057.
  EXPECT_EQ(encryptedFileLength(1000), 1057u);
}

TEST(FileStreamEncryption, RefusesAStreamShorterOrLongerThanAnnounced) {
  const SymmetricKey key = testKey();
  for (std::size_t announced : {99u, 101u}) {
    std::istringstream in(bytesOf(100));
    EXPECT_THROW(
        {
          try {
            encryptFileStream(in, announced, key);
          } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "The file could not be read");
            // Rethrown so that EXPECT_THROW still sees the exception after its text was compared.
            throw;
          }
        },
        std::runtime_error)
        << announced;
  }
}

}  // namespace
}  // namespace zandrel
