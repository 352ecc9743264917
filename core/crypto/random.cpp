#include "crypto/random.h"

#include <stdexcept>

#include <openssl/rand.h>

#include "crypto/encoding.h"

namespace zandrel {
namespace {

void fillRandom(std::uint8_t* out, std::size_t count) {
  // RAND_bytes takes an int count; draw large requests in pieces.
  constexpr std::size_t kChunk = 1u << 20;
  while (count > 0) {
    const std::size_t piece = count < kChunk ? count : kChunk;
    if (RAND_bytes(out, static_cast<int>(piece)) != 1) throw std::runtime_error("The secure random source failed");
    out += piece;
    count -= piece;
  }
}

std::uint32_t randomUint32() {
  std::uint8_t raw[4];
  fillRandom(raw, sizeof raw);
  return (std::uint32_t{raw[0]} << 24) | (std::uint32_t{raw[1]} << 16) | (std::uint32_t{raw[2]} << 8) | raw[3];
}

}  // namespace

Bytes randomBytes(std::size_t count) {
  Bytes out(count);
  if (count > 0) fillRandom(out.data(), count);
  return out;
}

std::int64_t randomInt(std::int64_t min, std::int64_t max) {
  if (max <= min) return min;
  // The span is computed in unsigned arithmetic, where it cannot overflow.
  const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
  constexpr std::uint64_t kRange = std::uint64_t{1} << 32;
  if (span >= kRange) throw std::invalid_argument("randomInt: the range is wider than 2^32 values");
  const std::uint64_t n = span + 1;
  // Values at or above the last whole multiple of n would favour the low results.
  const std::uint64_t limit = kRange / n * n;
  std::uint64_t v = randomUint32();
  while (v >= limit) v = randomUint32();
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + v % n);
}

std::string randomUuid() {
  Bytes raw = randomBytes(16);
  raw[6] = static_cast<std::uint8_t>((raw[6] & 0x0F) | 0x40);  // version 4
  raw[8] = static_cast<std::uint8_t>((raw[8] & 0x3F) | 0x80);  // RFC 4122 variant
  const std::string hex = toHex(raw);
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back('-');
    out.push_back(hex[i]);
  }
  return out;
}

}  // namespace zandrel
