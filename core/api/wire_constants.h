#pragma once
// Byte strings fixed by the protocol. Every server and client uses exactly these bytes; refer to
// them by name everywhere else and never spell them out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zandrel::wire {

// Prefix of the client-name and client-version request header names.
inline constexpr std::array<char, 9> PROTOCOL_PREFIX = {0x42, 0x69, 0x74, 0x77, 0x61, 0x72, 0x64, 0x65, 0x6e};

// HKDF salt of the send key derivation.
inline constexpr std::array<char, 14> SEND_KEY_SALT = {0x62, 0x69, 0x74, 0x77, 0x61, 0x72, 0x64,
                                                       0x65, 0x6e, 0x2d, 0x73, 0x65, 0x6e, 0x64};

template <std::size_t N>
constexpr std::string_view view(const std::array<char, N>& bytes) {
  return {bytes.data(), bytes.size()};
}

inline std::string clientNameHeader() { return std::string(view(PROTOCOL_PREFIX)) + "-Client-Name"; }
inline std::string clientVersionHeader() { return std::string(view(PROTOCOL_PREFIX)) + "-Client-Version"; }

}  // namespace zandrel::wire
