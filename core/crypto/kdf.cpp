/*
 * Derives keys with OpenSSL (PBKDF2 and HKDF) and the argon2 library behind functions that take
 * byte views and return fresh buffers. Parameters are checked before they are narrowed to the
 * integer types the libraries take, so a bad value gives std::invalid_argument, while a failure
 * inside a library gives std::runtime_error. Both HKDF functions share one routine and differ in
 * the mode they pass to it.
 */
#include "crypto/kdf.h"

#include <argon2.h>

#include <limits>
#include <stdexcept>
#include <string>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include "crypto/openssl_handles.h"

namespace zandrel {
namespace {

constexpr std::size_t kSha256Size = 32;

// OpenSSL wants a non-null pointer even for empty inputs.
void* bufferOf(ByteView bytes) {
  static unsigned char empty = 0;
  // The OSSL_PARAM constructors take a non-const pointer, hence the cast. Use the result for
  // inputs alone: writing through it would change the caller's bytes or the shared empty byte.
  return bytes.empty() ? &empty : const_cast<std::uint8_t*>(bytes.data());
}

EVP_KDF* hkdfAlgorithm() {
  // Fetched on first use and kept for the life of the process, so it is not freed. If the fetch
  // throws, the static stays uninitialised and the next call tries again.
  static EVP_KDF* const algorithm = [] {
    EVP_KDF* fetched = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    if (fetched == nullptr) throw std::runtime_error("OpenSSL lacks HKDF");
    return fetched;
  }();
  return algorithm;
}

Bytes runHkdf(int mode, ByteView key, ByteView salt, ByteView info, std::size_t length) {
  // HKDF numbers its output blocks with a single byte starting at 1, so 255 blocks of 32 bytes,
  // 8160 in all, is the most it can give.
  if (length == 0 || length > 255 * kSha256Size) throw std::invalid_argument("HKDF output must be 1 to 8160 bytes");
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(hkdfAlgorithm());
  if (ctx == nullptr) throw std::runtime_error("HKDF failed");
  char digest[] = "SHA256";
  // Extract-and-expand fills all six slots: mode, digest, key, salt, info and the end marker. One
  // more parameter needs a larger array.
  OSSL_PARAM params[6];
  OSSL_PARAM* p = params;
  *p++ = OSSL_PARAM_construct_int(OSSL_KDF_PARAM_MODE, &mode);
  *p++ = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
  *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, bufferOf(key), key.size());
  // Expanding has no use for a salt, so hkdfExpand can pass an empty one and it is left out here.
  if (mode != EVP_KDF_HKDF_MODE_EXPAND_ONLY) {
    *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, bufferOf(salt), salt.size());
  }
  *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, bufferOf(info), info.size());
  *p = OSSL_PARAM_construct_end();
  Bytes out(length);
  const int ok = EVP_KDF_derive(ctx, out.data(), out.size(), params);
  // Freed before the result is looked at, so a failed derivation releases the context too.
  EVP_KDF_CTX_free(ctx);
  if (ok != 1) throw std::runtime_error("HKDF failed");
  return out;
}

void checkArgon2Parameters(ByteView password, ByteView salt, std::int64_t iterations, std::int64_t memoryKiB,
                           std::int64_t parallelism, std::size_t length) {
  constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
  if (password.empty()) throw std::invalid_argument("Argon2id needs a password of at least 1 byte");
  if (salt.size() < 8) throw std::invalid_argument("Argon2id needs a salt of at least 8 bytes");
  if (iterations < 1) throw std::invalid_argument("Argon2id iterations must be at least 1");
  // The upper limits keep the casts to 32 bits in argon2id from changing a value.
  if (iterations > kMax) throw std::invalid_argument("Argon2id iterations are too large");
  if (parallelism < 1) throw std::invalid_argument("Argon2id parallelism must be at least 1");
  if (parallelism > kMax) throw std::invalid_argument("Argon2id parallelism is too large");
  // Parallelism is already known to lie between 1 and 4294967295, so the product fits in 64 bits.
  // Four lanes need at least 32 KiB.
  if (memoryKiB < 8 * parallelism) {
    throw std::invalid_argument("Argon2id memory must be at least " + std::to_string(8 * parallelism) +
                                " KiB for a parallelism of " + std::to_string(parallelism));
  }
  if (memoryKiB > kMax) throw std::invalid_argument("Argon2id memory is too large");
  if (length < 4) throw std::invalid_argument("Argon2id output must be at least 4 bytes");
}

}  // namespace

Bytes pbkdf2Sha256(ByteView password, ByteView salt, std::uint32_t iterations, std::size_t length) {
  if (iterations == 0) throw std::invalid_argument("PBKDF2 iterations must be at least 1");
  // PKCS5_PBKDF2_HMAC takes its lengths and iteration count as int; a larger value would turn
  // negative in the casts below.
  constexpr std::uint32_t kIntMax = std::numeric_limits<int>::max();
  if (iterations > kIntMax || password.size() > kIntMax || salt.size() > kIntMax || length > kIntMax) {
    throw std::invalid_argument("PBKDF2 parameters are too large");
  }
  Bytes out(length);
  const int ok = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(bufferOf(password)), static_cast<int>(password.size()),
                                   static_cast<const unsigned char*>(bufferOf(salt)), static_cast<int>(salt.size()),
                                   static_cast<int>(iterations), openssl::messageDigest(HashAlgorithm::Sha256),
                                   static_cast<int>(length), out.data());
  if (ok != 1) throw std::runtime_error("PBKDF2 failed");
  return out;
}

Bytes hkdfExpand(ByteView prk, ByteView info, std::size_t length) {
  return runHkdf(EVP_KDF_HKDF_MODE_EXPAND_ONLY, prk, {}, info, length);
}

Bytes hkdf(ByteView ikm, ByteView salt, ByteView info, std::size_t length) {
  return runHkdf(EVP_KDF_HKDF_MODE_EXTRACT_AND_EXPAND, ikm, salt, info, length);
}

Bytes argon2id(ByteView password, ByteView salt, std::int64_t iterations, std::int64_t memoryKiB,
               std::int64_t parallelism, std::size_t length) {
  checkArgon2Parameters(password, salt, iterations, memoryKiB, parallelism, length);
  Bytes out(length);
  // One thread per lane, as the lanes are meant to be computed.
  const int status = argon2id_hash_raw(static_cast<std::uint32_t>(iterations), static_cast<std::uint32_t>(memoryKiB),
                                       static_cast<std::uint32_t>(parallelism), password.data(), password.size(),
                                       salt.data(), salt.size(), out.data(), out.size());
  if (status != ARGON2_OK) throw std::runtime_error(std::string("Argon2id failed: ") + argon2_error_message(status));
  return out;
}

}  // namespace zandrel
