/*
 * Encrypts and decrypts whole buffers in one call, on an OpenSSL context kept per thread. Both
 * public functions check the sizes, allocate one block more than the input and let `runCipher`
 * fill and trim the buffer; its false becomes the exception.
 */
#include "crypto/aes_cbc.h"

#include <limits>
#include <stdexcept>

#include "crypto/openssl_handles.h"

namespace zandrel {
namespace {

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kKeySize = 32;

void checkKeyAndIv(ByteView iv, ByteView key) {
  if (key.size() != kKeySize) throw std::invalid_argument("AES-256-CBC needs a 32-byte key");
  if (iv.size() != kBlockSize) throw std::invalid_argument("AES-256-CBC needs a 16-byte initialisation vector");
}

// Runs one whole encryption or decryption on this thread's context; `out` must have room for the
// input plus one block and is cut to what was written. False when OpenSSL refuses (bad padding).
bool runCipher(bool encrypt, ByteView input, ByteView iv, ByteView key, Bytes& out) {
  // OpenSSL takes and reports lengths as int; leaving out one block keeps the padded total within
  // int as well.
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - kBlockSize)) {
    throw std::invalid_argument("AES-256-CBC input is too large");
  }
  const auto lease = openssl::threadCipherContext(key, encrypt);
  EVP_CIPHER_CTX* ctx = lease.get();
  int written = 0;
  int finalWritten = 0;
  // The null cipher and key keep those the lease set up; only the initialisation vector is new,
  // which also restarts the chaining after an earlier call.
  const bool ok = EVP_CipherInit_ex2(ctx, nullptr, nullptr, iv.data(), encrypt ? 1 : 0, nullptr) == 1 &&
                  EVP_CipherUpdate(ctx, out.data(), &written, input.data(), static_cast<int>(input.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx, out.data() + written, &finalWritten) == 1;
  // Decrypting 48 bytes that hold 32 of plaintext starts with a 64-byte buffer and ends at 32.
  // After a failure nothing partly decrypted is left in it.
  out.resize(ok ? static_cast<std::size_t>(written + finalWritten) : 0);
  return ok;
}

}  // namespace

Bytes aesCbcEncrypt(ByteView plaintext, ByteView iv, ByteView key) {
  checkKeyAndIv(iv, key);
  Bytes out(plaintext.size() + kBlockSize);
  if (!runCipher(true, plaintext, iv, key, out)) throw std::runtime_error("Encryption failed");
  return out;
}

Bytes aesCbcDecrypt(ByteView ciphertext, ByteView iv, ByteView key) {
  checkKeyAndIv(iv, key);
  // Padding adds at least one byte, so valid ciphertext is never empty and always whole blocks.
  if (ciphertext.empty() || ciphertext.size() % kBlockSize != 0) throw std::runtime_error("Decryption failed");
  Bytes out(ciphertext.size() + kBlockSize);
  if (!runCipher(false, ciphertext, iv, key, out)) throw std::runtime_error("Decryption failed");
  return out;
}

}  // namespace zandrel
