/*
 * Encrypts and decrypts short values with RSA-OAEP, and generates key pairs and exports them as
 * DER. Keys arrive as bytes and are decoded afresh on each call, through import functions that
 * share the checks in requireRsa. Ciphertext travels as EncString text: encryption writes the
 * SHA-1 type, while decryption picks the hash from the type number. Errors tell the sides apart:
 * std::invalid_argument for public keys and encryption, CryptoError for private keys and
 * decryption, std::runtime_error for generating or exporting.
 */
#include "crypto/rsa.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"

namespace zandrel {
namespace {

constexpr int kModulusBits = 2048;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct Pkcs8Free {
  void operator()(PKCS8_PRIV_KEY_INFO* info) const { PKCS8_PRIV_KEY_INFO_free(info); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;

// Rejects anything but a plain RSA key, and DER with bytes left over after the structure.
Pkey requireRsa(EVP_PKEY* key, bool wholeInputRead) {
  // Takes ownership before the checks, so a rejected key is freed too.
  Pkey owned(key);
  if (!owned || !wholeInputRead || EVP_PKEY_is_a(owned.get(), "RSA") != 1) return nullptr;
  return owned;
}

Pkey importPrivateKey(ByteView pkcs8) {
  const unsigned char* cursor = pkcs8.data();
  std::unique_ptr<PKCS8_PRIV_KEY_INFO, Pkcs8Free> info(
      d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, static_cast<long>(pkcs8.size())));
  // The decoder moves the cursor past what it read, so anything left over shows as a gap to the
  // end. For empty input the two are equal from the start; there the null info causes the
  // rejection.
  const bool wholeInputRead = cursor == pkcs8.data() + pkcs8.size();
  Pkey key = info ? requireRsa(EVP_PKCS82PKEY(info.get()), wholeInputRead) : nullptr;
  if (!key) throw CryptoError("Invalid RSA private key");
  return key;
}

Pkey importPublicKey(ByteView spki) {
  const unsigned char* cursor = spki.data();
  // Decoded in its own statement because the cursor must have moved before it is compared. Inside
  // one call the order of evaluating the arguments is not fixed.
  EVP_PKEY* decoded = d2i_PUBKEY(nullptr, &cursor, static_cast<long>(spki.size()));
  Pkey key = requireRsa(decoded, cursor == spki.data() + spki.size());
  if (!key) throw std::invalid_argument("Invalid RSA public key");
  return key;
}

// OAEP with the same hash for the label digest and the mask generation.
bool useOaep(EVP_PKEY_CTX* ctx, const char* digest) {
  return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
         EVP_PKEY_CTX_set_rsa_oaep_md_name(ctx, digest, nullptr) == 1 &&
         EVP_PKEY_CTX_set_rsa_mgf1_md_name(ctx, digest, nullptr) == 1;
}

template <class T, class Encode>
Bytes derOf(const T* object, Encode encode) {
  // With no output pointer the encoder only reports the length. The second call writes and
  // advances the pointer it is given, hence the separate cursor.
  const int length = encode(object, nullptr);
  if (length <= 0) throw std::runtime_error("Could not export the RSA key");
  Bytes out(static_cast<std::size_t>(length));
  unsigned char* cursor = out.data();
  if (encode(object, &cursor) != length) throw std::runtime_error("Could not export the RSA key");
  return out;
}

Bytes spkiOf(const EVP_PKEY* key) {
  return derOf(key, [](const EVP_PKEY* k, unsigned char** out) { return i2d_PUBKEY(k, out); });
}

Bytes pkcs8Of(const EVP_PKEY* key) {
  std::unique_ptr<PKCS8_PRIV_KEY_INFO, Pkcs8Free> info(EVP_PKEY2PKCS8(key));
  if (!info) throw std::runtime_error("Could not export the RSA key");
  return derOf(info.get(),
               [](const PKCS8_PRIV_KEY_INFO* i, unsigned char** out) { return i2d_PKCS8_PRIV_KEY_INFO(i, out); });
}

}  // namespace

std::string rsaEncrypt(ByteView plaintext, ByteView publicKeySpki) {
  Pkey key = importPublicKey(publicKeySpki);
  PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  std::size_t length = 0;
  // The call with a null output asks only for the buffer size, which is the modulus length: 256
  // bytes for a 2048-bit key.
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || !useOaep(ctx.get(), "SHA1") ||
      EVP_PKEY_encrypt(ctx.get(), nullptr, &length, plaintext.data(), plaintext.size()) != 1) {
    throw std::invalid_argument("RSA encryption failed");
  }
  EncString value;
  value.encType = static_cast<int>(EncType::RsaOaepSha1);
  value.data.resize(length);
  // OAEP with SHA-1 takes 2 * 20 + 2 = 42 bytes of the modulus, so a 2048-bit key holds at most
  // 256 - 42 = 214 bytes of plaintext.
  if (EVP_PKEY_encrypt(ctx.get(), value.data.data(), &length, plaintext.data(), plaintext.size()) != 1) {
    // Most likely a plaintext too long for the modulus.
    throw std::invalid_argument("RSA encryption failed");
  }
  value.data.resize(length);
  return value.toString();
}

Bytes rsaDecrypt(std::string_view text, ByteView privateKeyPkcs8) {
  const EncString value = EncString::parse(text);
  const char* digest = nullptr;
  // The type is checked before the key is decoded, so a value of another type gives its own error
  // even with a bad key. Within each pair the types differ by a MAC part, which has no say in the
  // choice of hash.
  switch (static_cast<EncType>(value.encType)) {
    case EncType::RsaOaepSha1:
    case EncType::RsaOaepSha1WithMac:
      digest = "SHA1";
      break;
    case EncType::RsaOaepSha256:
    case EncType::RsaOaepSha256WithMac:
      digest = "SHA256";
      break;
    default:
      throw CryptoError("Not an RSA-encrypted value");
  }
  Pkey key = importPrivateKey(privateKeyPkcs8);
  PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  std::size_t length = 0;
  if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || !useOaep(ctx.get(), digest) ||
      EVP_PKEY_decrypt(ctx.get(), nullptr, &length, value.data.data(), value.data.size()) != 1) {
    throw CryptoError("RSA decryption failed");
  }
  // The size from the first call is an upper bound, as the message length is known only after the
  // padding is removed. The second call sets the true length, and without the final resize the
  // result would carry extra bytes.
  Bytes out(length);
  if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, value.data.data(), value.data.size()) != 1) {
    throw CryptoError("RSA decryption failed");
  }
  out.resize(length);
  return out;
}

RsaKeyPair generateRsaKeyPair() {
  // The default public exponent is 65537.
  Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(kModulusBits)));
  if (!key) throw std::runtime_error("Could not generate an RSA key pair");
  return RsaKeyPair{spkiOf(key.get()), pkcs8Of(key.get())};
}

// The temporary key lives until the end of the full expression, so the raw pointer stays valid
// while spkiOf runs.
Bytes publicKeyFromPrivateKey(ByteView privateKeyPkcs8) { return spkiOf(importPrivateKey(privateKeyPkcs8).get()); }

}  // namespace zandrel
