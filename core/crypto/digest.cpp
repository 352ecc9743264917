/*
 * Computes SHA digests and HMACs in one call each through OpenSSL, and compares results in
 * constant time. Output buffers are sized from the hash, and an OpenSSL failure is thrown, never
 * returned as a short or empty result.
 */
#include "crypto/digest.h"

#include <stdexcept>

#include <openssl/crypto.h>

#include "crypto/openssl_handles.h"

namespace zandrel {
namespace {

Bytes digest(ByteView data, HashAlgorithm hash) {
  const EVP_MD* md = openssl::messageDigest(hash);
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) {
    throw std::runtime_error("Digest failed");
  }
  return out;
}

}  // namespace

Bytes sha1(ByteView data) { return digest(data, HashAlgorithm::Sha1); }
Bytes sha256(ByteView data) { return digest(data, HashAlgorithm::Sha256); }
Bytes sha512(ByteView data) { return digest(data, HashAlgorithm::Sha512); }

Bytes hmac(ByteView key, ByteView data, HashAlgorithm hash) { return hmacOfParts(key, {data}, hash); }

// The parts are fed in order with no separator, so {"ab", "c"} gives the same result as {"abc"};
// part boundaries are not authenticated.
Bytes hmacOfParts(ByteView key, std::initializer_list<ByteView> parts, HashAlgorithm hash) {
  const auto lease = openssl::threadHmacContext(hash, key);
  EVP_MAC_CTX* ctx = lease.get();
  for (ByteView part : parts) {
    // An empty view may carry a null pointer, and skipping it does not change the result.
    if (!part.empty() && EVP_MAC_update(ctx, part.data(), part.size()) != 1) {
      throw std::runtime_error("HMAC failed");
    }
  }
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(openssl::messageDigest(hash))));
  std::size_t length = 0;
  if (EVP_MAC_final(ctx, out.data(), &length, out.size()) != 1 || length != out.size()) {
    throw std::runtime_error("HMAC failed");
  }
  return out;
}

bool constantTimeEqual(ByteView a, ByteView b) {
  // CRYPTO_memcmp takes one length for both buffers, so unequal sizes must be settled first or it
  // would read past the shorter one.
  if (a.size() != b.size()) return false;
  // OpenSSL's comparison ORs the XOR of every byte pair with no early exit.
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zandrel
