/*
 * Turns a stored key and a point in time into a one-time code. The key is parsed first, then the
 * secret is base32-decoded, the time is reduced to a period counter, and the HMAC of that counter
 * is truncated to 31 bits and written as decimal digits or Steam characters. No state is kept
 * between calls, so the same key and time give the same code.
 */
#include "generators/totp.h"

#include <array>
#include <chrono>
#include <stdexcept>

#include "generators/base32.h"
#include "generators/totp_key.h"

namespace zandrel {

namespace {

constexpr std::string_view kSteamAlphabet = "23456789BCDFGHJKMNPQRTVWXY";

// Rounds toward negative infinity where "/" rounds toward zero, so times before the epoch still
// land in the right period: -1 / 1000 is 0, but this returns -1.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

std::array<std::uint8_t, 8> counterBytes(std::int64_t counter) {
  std::array<std::uint8_t, 8> bytes{};
  auto value = static_cast<std::uint64_t>(counter);
  // Fills from the last byte back to get big-endian order, which the HMAC input requires: counter
  // 1 becomes seven zero bytes and then 0x01.
  for (int i = 7; i >= 0; --i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
  return bytes;
}

std::uint32_t dynamicTruncation(const Bytes& mac) {
  // The offset is 0 to 15 and four bytes are read from there, so the MAC must have at least 19
  // bytes; SHA-1 gives 20.
  const std::size_t offset = mac.back() & 0x0F;
  return (static_cast<std::uint32_t>(mac[offset] & 0x7F) << 24) | (static_cast<std::uint32_t>(mac[offset + 1]) << 16) |
         (static_cast<std::uint32_t>(mac[offset + 2]) << 8) | mac[offset + 3];
}

std::string steamCode(std::uint32_t value, int length) {
  std::string code;
  for (int i = 0; i < length; ++i) {
    code.push_back(kSteamAlphabet[value % kSteamAlphabet.size()]);
    value /= static_cast<std::uint32_t>(kSteamAlphabet.size());
  }
  return code;
}

std::string decimalCode(std::uint32_t value, int digits) {
  // 64 bits wide because ten digits need 10^10, which does not fit in 32.
  std::uint64_t modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  std::string code = std::to_string(value % modulus);
  code.insert(0, static_cast<std::size_t>(digits) - code.size(), '0');
  return code;
}

// Throws std::invalid_argument on a secret that is not base32.
std::optional<TotpCode> computeCode(const TotpParams& params, std::int64_t nowMs) {
  const Bytes secret = base32Decode(params.secret);
  if (secret.empty()) return std::nullopt;

  const std::int64_t seconds = floorDivide(nowMs, 1000);
  const std::int64_t counter = floorDivide(seconds, params.period);
  const std::uint32_t truncated = dynamicTruncation(hmac(secret, counterBytes(counter), params.algorithm));

  TotpCode code;
  code.code = params.steam ? steamCode(truncated, params.digits) : decimalCode(truncated, params.digits);
  code.period = params.period;
  // At 59 s with a period of 30 the counter is 1, so 30 - (59 - 30) leaves 1; at 60 s it is 30
  // again.
  code.remaining = params.period - (seconds - counter * params.period);
  return code;
}

}  // namespace

std::optional<TotpCode> generateTotp(std::string_view key, std::int64_t nowMs) {
  const std::optional<TotpParams> params = parseTotpKey(key);
  if (!params) return std::nullopt;
  // A bad secret, like any other failure on the way to a code, means "no code" to every caller.
  try {
    return computeCode(*params, nowMs);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<TotpCode> generateTotp(std::string_view key) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return generateTotp(key, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string formatTotpCode(std::string_view code) {
  if (code.size() == 6) return std::string(code.substr(0, 3)) + " " + std::string(code.substr(3));
  if (code.size() == 8) return std::string(code.substr(0, 4)) + " " + std::string(code.substr(4));
  return std::string(code);
}

}  // namespace zandrel
