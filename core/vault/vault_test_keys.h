#pragma once
// Keys and record-building helpers shared by the vault tests: fixed keys, so failures reproduce,
// and records encrypted with the real EncString code.
#include <string>

#include <nlohmann/json.hpp>

#include "crypto/enc_string.h"
#include "crypto/key_ring.h"
#include "crypto/symmetric_key.h"

namespace zandrel::test {

inline SymmetricKey fixedKey(std::uint8_t seed) {
  Bytes material(64);
  for (std::size_t i = 0; i < material.size(); ++i) material[i] = static_cast<std::uint8_t>(seed + i * 7);
  return SymmetricKey(material);
}

inline const std::string kOrgId = "org-1";
inline const std::string kMissingOrgId = "org-without-key";

inline KeyRing testRing() {
  KeyRing ring{fixedKey(1), {}};
  ring.orgKeys.emplace(kOrgId, fixedKey(2));
  return ring;
}

inline std::string enc(std::string_view text, const SymmetricKey& key) { return encryptText(text, key); }

}  // namespace zandrel::test
