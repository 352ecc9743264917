/*
 * Turns an email and password into the master key and the values derived from it. The normalised
 * email serves as the salt, so the same account must give the same text on any machine. The master
 * key then feeds two password hashes and can be stretched into a 64-byte symmetric key.
 */
#include "crypto/master_key.h"

#include <stdexcept>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "crypto/kdf.h"

namespace zandrel {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::int64_t kDefaultArgon2MemoryMiB = 64;
constexpr std::int64_t kDefaultArgon2Parallelism = 4;

// White space and line terminators as a text trim removes them; all lie in the BMP.
bool isTrimmed(char16_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0xFEFF:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return u_charType(c) == U_SPACE_SEPARATOR;
  }
}

}  // namespace

Bytes deriveKeyFromPassword(std::string_view password, std::string_view saltText, const KdfConfig& kdf) {
  if (kdf.usesArgon2id()) {
    // Widened before multiplying, so a large MiB count cannot overflow int; 64 MiB becomes 65536
    // KiB.
    const std::int64_t memoryKiB = std::int64_t{kdf.kdfMemory.value_or(kDefaultArgon2MemoryMiB)} * 1024;
    const std::int64_t parallelism = kdf.kdfParallelism.value_or(kDefaultArgon2Parallelism);
    // Hashing makes the salt 32 bytes long, so even a short email meets Argon2id's 8-byte minimum.
    return argon2id(asBytes(password), sha256(asBytes(saltText)), kdf.kdfIterations, memoryKiB, parallelism, kKeySize);
  }
  // Checked while still signed: -1 would become 4294967295 in the cast.
  if (kdf.kdfIterations < 1) throw std::invalid_argument("PBKDF2 iterations must be at least 1");
  return pbkdf2Sha256(asBytes(password), asBytes(saltText), static_cast<std::uint32_t>(kdf.kdfIterations), kKeySize);
}

std::string normalizeEmail(std::string_view email) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(email.data(), static_cast<int32_t>(email.size())));
  std::int32_t start = 0;
  std::int32_t end = text.length();
  while (start < end && isTrimmed(text.charAt(start))) ++start;
  while (end > start && isTrimmed(text.charAt(end - 1))) --end;
  icu::UnicodeString trimmed(text, start, end - start);
  trimmed.toLower(icu::Locale::getRoot());
  std::string out;
  trimmed.toUTF8String(out);
  return out;
}

Bytes deriveMasterKey(std::string_view password, std::string_view email, const KdfConfig& kdf) {
  return deriveKeyFromPassword(password, normalizeEmail(email), kdf);
}

std::string hashMasterKey(std::string_view password, ByteView masterKey, std::uint32_t iterations) {
  // The master key takes the password's place and the password serves as the salt.
  return toBase64(pbkdf2Sha256(masterKey, asBytes(password), iterations, kKeySize));
}

SymmetricKey stretchKey(ByteView key) {
  return SymmetricKey(
      concatBytes(hkdfExpand(key, asBytes("enc"), kKeySize), hkdfExpand(key, asBytes("mac"), kKeySize)));
}

PreparedLogin prepareLogin(std::string_view email, std::string_view password, const KdfConfig& kdf) {
  PreparedLogin prepared{deriveMasterKey(password, email, kdf), {}, {}, kdf};
  prepared.serverHash = hashMasterKey(password, prepared.masterKey, 1);
  // Two iterations instead of one make this hash differ from the server's.
  prepared.localHash = hashMasterKey(password, prepared.masterKey, 2);
  return prepared;
}

}  // namespace zandrel
