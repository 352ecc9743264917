#pragma once
// The byte array every cryptographic operation works on. Its storage is wiped when freed, so a
// buffer that ever held a key, a digest of a secret or plaintext leaves nothing behind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/secure_allocator.h"

namespace zandrel {

using Bytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;
using ByteView = std::span<const std::uint8_t>;

// A text whose storage is wiped when freed (master passwords, PINs, decrypted values in transit).
using SecureString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The UTF-8 bytes of a text without copying them.
inline ByteView asBytes(std::string_view text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace zandrel
