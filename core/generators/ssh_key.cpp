#include "generators/ssh_key.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "crypto/random.h"
#include "generators/unicode_text.h"

namespace zandrel {

namespace {

constexpr std::string_view kKeyType = "ssh-ed25519";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kArmourLineLength = 70;
constexpr std::size_t kPrivateSectionBlock = 8;
constexpr std::string_view kBeginMarker = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
constexpr std::string_view kEndMarker = "-----END OPENSSH PRIVATE KEY-----\n";
constexpr const char* kUnsupported = "This platform does not support Ed25519 key generation.";

using PkeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

struct Ed25519KeyPair {
  Bytes publicKey;
  Bytes seed;
};

Ed25519KeyPair newEd25519KeyPair() {
  const PkeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
  if (!key) throw std::runtime_error(kUnsupported);
  Ed25519KeyPair pair{Bytes(kKeySize), Bytes(kKeySize)};
  std::size_t publicSize = kKeySize;
  std::size_t seedSize = kKeySize;
  if (EVP_PKEY_get_raw_public_key(key.get(), pair.publicKey.data(), &publicSize) != 1 ||
      EVP_PKEY_get_raw_private_key(key.get(), pair.seed.data(), &seedSize) != 1 || publicSize != kKeySize ||
      seedSize != kKeySize) {
    throw std::runtime_error(kUnsupported);
  }
  return pair;
}

void appendUint32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendSshString(Bytes& out, ByteView data) {
  appendUint32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

void appendSshString(Bytes& out, std::string_view text) {
  appendSshString(out, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Bytes publicKeyBlob(ByteView publicKey) {
  Bytes blob;
  appendSshString(blob, kKeyType);
  appendSshString(blob, publicKey);
  return blob;
}

Bytes privateSection(const Ed25519KeyPair& pair, std::string_view comment) {
  const Bytes check = randomBytes(4);
  Bytes section = concatBytes(check, check);
  appendSshString(section, kKeyType);
  appendSshString(section, pair.publicKey);
  appendSshString(section, concatBytes(pair.seed, pair.publicKey));
  appendSshString(section, comment);
  for (std::uint8_t pad = 1; section.size() % kPrivateSectionBlock != 0; ++pad) section.push_back(pad);
  return section;
}

Bytes container(const Bytes& blob, const Bytes& section) {
  constexpr std::string_view kMagic("openssh-key-v1\0", 15);
  Bytes out = bytesOf(kMagic);
  appendSshString(out, std::string_view("none"));
  appendSshString(out, std::string_view("none"));
  appendSshString(out, std::string_view());
  appendUint32(out, 1);
  appendSshString(out, blob);
  appendSshString(out, section);
  return out;
}

// Base64 into wiped storage: the container holds the private key, so no unwiped copy of its
// encoding may be left on the heap.
SecureString armour(const Bytes& data) {
  Bytes encoded(4 * ((data.size() + 2) / 3) + 1);
  const int length = EVP_EncodeBlock(encoded.data(), data.data(), static_cast<int>(data.size()));
  const std::string_view base64(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(length));
  SecureString text(kBeginMarker);
  for (std::size_t offset = 0; offset < base64.size(); offset += kArmourLineLength) {
    text += base64.substr(offset, kArmourLineLength);
    text += '\n';
  }
  text += kEndMarker;
  return text;
}

std::string fingerprintOf(ByteView blob) {
  std::string digest = toBase64(sha256(blob));
  while (digest.ends_with('=')) digest.pop_back();
  return "SHA256:" + digest;
}

}  // namespace

SshKeyMaterial generateSshKey(std::string_view comment) {
  const Ed25519KeyPair pair = newEd25519KeyPair();
  const Bytes blob = publicKeyBlob(pair.publicKey);

  SshKeyMaterial material;
  material.privateKey = armour(container(blob, privateSection(pair, comment)));
  material.publicKey = std::string(kKeyType) + " " + toBase64(blob);
  if (!comment.empty()) material.publicKey += " " + std::string(comment);
  material.keyFingerprint = fingerprintOf(blob);
  return material;
}

std::string sshFingerprint(std::string_view publicKey) {
  const std::vector<std::string_view> parts = splitAtWhiteSpace(trimWhiteSpace(publicKey));
  if (parts.size() < 2) throw std::invalid_argument("Invalid public key");
  return fingerprintOf(fromBase64(parts[1]));
}

}  // namespace zandrel
