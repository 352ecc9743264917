/*
 * Builds the encrypted file in one buffer sized up front: type byte, random IV, a gap for the MAC,
 * then the ciphertext. Plaintext is read chunk by chunk, and the ciphertext of each chunk goes
 * into the MAC as soon as it is written. The MAC is known only after the last block, so its gap is
 * filled at the end.
 */
#include "crypto/file_stream_encryption.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "crypto/enc_string.h"
#include "crypto/openssl_handles.h"
#include "crypto/random.h"

namespace zandrel {

namespace {

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kMacSize = 32;
constexpr std::size_t kHeaderSize = 1 + kBlockSize + kMacSize;
// Large enough that OpenSSL runs at full speed, small enough to be no second copy of the file.
constexpr std::size_t kChunkSize = 1 << 16;

[[noreturn]] void unreadable() { throw std::runtime_error("The file could not be read"); }

void check(bool ok) {
  if (!ok) throw std::runtime_error("Encryption failed");
}

}  // namespace

// A length of 16 gives 49 + 2 * 16 = 81, since a full last block is followed by a whole block of
// padding; lengths 0 to 15 give 65.
std::uint64_t encryptedFileLength(std::uint64_t plaintextLength) {
  // PKCS#7 always adds between 1 and 16 bytes of padding.
  return kHeaderSize + (plaintextLength / kBlockSize + 1) * kBlockSize;
}

Bytes encryptFileStream(std::istream& in, std::uint64_t length, const SymmetricKey& key) {
  if (!key.hasMac()) throw std::invalid_argument(std::string(kNoMacKeyMessage));
  Bytes out(static_cast<std::size_t>(encryptedFileLength(length)));
  out[0] = static_cast<std::uint8_t>(EncType::AesCbc256HmacSha256);
  const Bytes iv = randomBytes(kBlockSize);
  std::copy(iv.begin(), iv.end(), out.begin() + 1);

  const auto cipherLease = openssl::threadCipherContext(key.encKey(), true);
  EVP_CIPHER_CTX* cipher = cipherLease.get();
  check(EVP_CipherInit_ex2(cipher, nullptr, nullptr, iv.data(), 1, nullptr) == 1);
  const auto macLease = openssl::threadHmacContext(HashAlgorithm::Sha256, *key.macKey());
  EVP_MAC_CTX* mac = macLease.get();
  check(EVP_MAC_update(mac, iv.data(), iv.size()) == 1);

  Bytes chunk(kChunkSize);
  std::size_t written = kHeaderSize;
  // The cipher holds back an incomplete block, so count may differ from size and only count moves
  // the write position. The last call emits the padded final block.
  const auto encrypt = [&](const std::uint8_t* input, std::size_t size, bool last) {
    int count = 0;
    std::uint8_t* into = out.data() + written;
    check(last ? EVP_CipherFinal_ex(cipher, into, &count) == 1
               : EVP_CipherUpdate(cipher, into, &count, input, static_cast<int>(size)) == 1);
    check(EVP_MAC_update(mac, into, static_cast<std::size_t>(count)) == 1);
    written += static_cast<std::size_t>(count);
  };
  for (std::uint64_t remaining = length; remaining > 0;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kChunkSize));
    if (!in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(size))) unreadable();
    encrypt(chunk.data(), size, false);
    remaining -= size;
  }
  // With length 0 the loop never runs, and this peek still refuses a stream that has bytes left.
  if (in.peek() != std::istream::traits_type::eof()) unreadable();
  encrypt(nullptr, 0, true);
  check(written == out.size());

  std::size_t macLength = 0;
  check(EVP_MAC_final(mac, out.data() + 1 + kBlockSize, &macLength, kMacSize) == 1 && macLength == kMacSize);
  return out;
}

}  // namespace zandrel
