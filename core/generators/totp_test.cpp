/*
 * Checks the path from key text to finished code: published RFC vectors for the code itself,
 * tables of URIs for the parser, and separate cases for Steam output, display formatting and
 * base32 decoding. Times are passed in as milliseconds, so no result depends on the clock. Parser
 * tests look at the parameters directly, while code tests go through generateTotp and so also
 * cover decoding and error handling.
 */
#include "generators/totp.h"

#include <gtest/gtest.h>

#include <string>

#include "generators/base32.h"
#include "generators/totp_key.h"

namespace zandrel {
namespace {

// The RFC 6238 appendix B seeds, base32-encoded.
const std::string kSeedSha1 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
// The trailing "=" padding also goes into query strings unescaped. It survives because a pair is
// split at its first "=" only.
const std::string kSeedSha256 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====";
const std::string kSeedSha512 =
    "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA=";

// The "@" sits in the path, after the slash that ends the authority, so it is not read as user
// information.
std::string otpauth(const std::string& query) { return "otpauth://totp/Example:alice@example.org?" + query; }

// The fallback text can never equal a real code, so a key that fails shows up as a readable
// mismatch instead of a crash on an empty optional.
std::string codeAt(const std::string& key, std::int64_t ms) {
  const auto code = generateTotp(key, ms);
  return code ? code->code : "<none>";
}

// One moment with the expected eight-digit code for each hash.
struct RfcVector {
  std::int64_t seconds;
  const char* sha1;
  const char* sha256;
  const char* sha512;
};

// Eight digits are requested because the published codes have eight. The last time, 20000000000 s,
// is beyond 32 bits and so catches a narrowed time value.
TEST(TotpTest, MatchesRfc6238AppendixB) {
  const RfcVector vectors[] = {
      {59, "94287082", "46119246", "90693936"},         {1111111109, "07081804", "68084774", "25091201"},
      {1111111111, "14050471", "67062674", "99943326"}, {1234567890, "89005924", "91819424", "93441116"},
      {2000000000, "69279037", "90698825", "38618901"}, {20000000000, "65353130", "77737706", "47863826"},
  };
  for (const RfcVector& v : vectors) {
    const std::int64_t ms = v.seconds * 1000;
    EXPECT_EQ(codeAt(otpauth("secret=" + kSeedSha1 + "&digits=8"), ms), v.sha1) << v.seconds;
    EXPECT_EQ(codeAt(otpauth("secret=" + kSeedSha256 + "&digits=8&algorithm=SHA256"), ms), v.sha256) << v.seconds;
    EXPECT_EQ(codeAt(otpauth("secret=" + kSeedSha512 + "&digits=8&algorithm=SHA512"), ms), v.sha512) << v.seconds;
  }
}

// The eight-digit code at this time is 07081804, so six digits leave 81804 after the modulus.
// Without padding the code would be one character short and would not be grouped for display.
TEST(TotpTest, SixDigitCodesKeepLeadingZeros) {
  const auto code = generateTotp(kSeedSha1, 1111111109'000);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->code, "081804");
  EXPECT_EQ(formatTotpCode(code->code), "081 804");
}

// Parsing trims only the ends of a bare key, so the separators, padding and no-break space inside
// these texts reach base32Decode, which has to skip them.
TEST(TotpTest, BareSecretIgnoresCaseSpacesHyphensAndPadding) {
  const std::string clean = codeAt(kSeedSha1, 59'000);
  for (const std::string& messy :
       {std::string("gezdgnbvgy3tqojqgezdgnbvgy3tqojq"), std::string("  GEZD GNBV-GY3T=QOJQ\tgezd-gnbv gy3t qojq==  "),
        std::string("GEZDGNBV\u00a0GY3TQOJQGEZDGNBVGY3TQOJQ")}) {
    EXPECT_EQ(codeAt(messy, 59'000), clean) << messy;
  }
}

// Pins both edges of a period. 59,999 ms floors to 59 s, which is counter 1 with 30 - 29 = 1
// second left; 60,000 ms starts counter 2 with all 30 left, and 89,999 ms is still counter 2.
TEST(TotpTest, RemainingCountsDownThroughThePeriod) {
  const auto start = generateTotp(kSeedSha1, 60'000);
  const auto justBefore = generateTotp(kSeedSha1, 59'999);
  ASSERT_TRUE(start && justBefore);
  EXPECT_EQ(start->remaining, 30);
  EXPECT_EQ(justBefore->remaining, 1);
  EXPECT_NE(start->code, justBefore->code);
  EXPECT_EQ(codeAt(kSeedSha1, 60'000), codeAt(kSeedSha1, 89'999));

  const auto minute = generateTotp(otpauth("secret=" + kSeedSha1 + "&period=60"), 120'000);
  ASSERT_TRUE(minute);
  EXPECT_EQ(minute->period, 60);
  EXPECT_EQ(minute->remaining, 60);
  // 179 s is 59 s into the period that began at 120 s, which leaves 1.
  EXPECT_EQ(generateTotp(otpauth("secret=" + kSeedSha1 + "&period=60"), 179'000)->remaining, 1);
}

// Expected parse result for one query string; the secret is the same in every case and is checked
// separately.
struct ParamCase {
  std::string query;
  std::int64_t period;
  int digits;
  HashAlgorithm algorithm;
  bool steam;
};

TEST(TotpKeyTest, ReadsOtpauthParameters) {
  const std::string s = "secret=JBSWY3DP";
  // Out-of-range or non-numeric values keep the defaults, and trailing text after the digits is
  // ignored. In "%20+10" both the escape and the plus decode to spaces, leaving 10. An oversized
  // period saturates. Parameter names are case-sensitive, the first duplicate wins, and text after
  // "#" is not part of the query.
  const ParamCase cases[] = {
      {s, 30, 6, HashAlgorithm::Sha1, false},
      {s + "&digits=8", 30, 8, HashAlgorithm::Sha1, false},
      {s + "&digits=0", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&digits=11", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&digits=abc", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&digits=7xyz", 30, 7, HashAlgorithm::Sha1, false},
      {s + "&digits=%20+10", 30, 10, HashAlgorithm::Sha1, false},
      {s + "&period=0", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&period=-30", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&period=+60s", 60, 6, HashAlgorithm::Sha1, false},
      {s + "&period=99999999999999999999999", INT64_MAX, 6, HashAlgorithm::Sha1, false},
      {s + "&algorithm=sha256", 30, 6, HashAlgorithm::Sha256, false},
      {s + "&algorithm=Sha512", 30, 6, HashAlgorithm::Sha512, false},
      {s + "&algorithm=SHA-256", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&algorithm=MD5", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&encoder=Steam&digits=8", 30, 5, HashAlgorithm::Sha1, true},
      {s + "&Digits=8&PERIOD=60", 30, 6, HashAlgorithm::Sha1, false},
      {s + "&digits=8&digits=7", 30, 8, HashAlgorithm::Sha1, false},
      {s + "#digits=8", 30, 6, HashAlgorithm::Sha1, false},
  };
  for (const ParamCase& c : cases) {
    const auto params = parseTotpKey(otpauth(c.query));
    ASSERT_TRUE(params) << c.query;
    EXPECT_EQ(std::string(params->secret), "JBSWY3DP") << c.query;
    EXPECT_EQ(params->period, c.period) << c.query;
    EXPECT_EQ(params->digits, c.digits) << c.query;
    EXPECT_EQ(params->algorithm, c.algorithm) << c.query;
    EXPECT_EQ(params->steam, c.steam) << c.query;
  }
}

TEST(TotpKeyTest, DecodesQueryValuesAsFormData) {
  // The space made from "+" stays in the secret, since cleaning it up is left to the base32 step.
  // The malformed "%ZZ" in another parameter does no harm.
  EXPECT_EQ(std::string(parseTotpKey(otpauth("secret=JBSW+Y3DP%3D%3d&x=%ZZ"))->secret), "JBSW Y3DP==");
  EXPECT_EQ(std::string(parseTotpKey("OTPAUTH://HOTP/x?counter=5&secret=JBSWY3DP")->secret), "JBSWY3DP");
  // With no path, the "?" itself ends the authority.
  EXPECT_EQ(std::string(parseTotpKey("otpauth://totp?secret=JBSWY3DP")->secret), "JBSWY3DP");
  // The tab is removed before the URI is split. The space in the path is accepted because only the
  // authority is validated.
  EXPECT_EQ(std::string(parseTotpKey("otpauth://user@[::1]:8080/x y?secret=JBSW\tY3DP")->secret), "JBSWY3DP");
}

TEST(TotpKeyTest, KeysThatGiveNothing) {
  for (const std::string key :
       {"", "   \n ", "otpauth://totp/x", "otpauth://totp/x?secret=", "otpauth://totp/x?Secret=JBSWY3DP",
        "otpauth://to tp/x?secret=JBSWY3DP", "otpauth://totp:99999/x?secret=JBSWY3DP",
        "otpauth://totp:8o/x?secret=JBSWY3DP", "otpauth://[::zz]/x?secret=JBSWY3DP", "otpauth://[::1/x?secret=JBSWY3DP",
        "otpauth://a|b/x?secret=JBSWY3DP", "otpauth://user@/x?secret=JBSWY3DP", "otpauth://:80/x?secret=JBSWY3DP",
        "steam://", "STEAM://  "}) {
    EXPECT_FALSE(parseTotpKey(key)) << key;
    EXPECT_FALSE(generateTotp(key, 0)) << key;
  }
}

// These parse, but the secret cannot be used. Some hold characters outside base32, such as 0, 1, 8
// or 9, and make the decoder throw; "A", "===" and "-" yield not even one whole byte. Both ways
// must end in no code, not an exception.
TEST(TotpTest, KeysWithUnusableSecretsGiveNoCode) {
  for (const std::string key :
       {"A", "JBSWY3DP0", "JBSW1Y3DP", "JBSWY3DP8", "JBSWY3D9", "===", "\xff\xfeJBSWY3DP",
        "otpauth://totp/x?secret=%ZZ", "otpauth://totp/x?secret=%C3%A9", "otpauth://totp/x?secret=-"}) {
    EXPECT_FALSE(generateTotp(key, 59'000)) << key;
  }
}

// Expects the same code as the RFC vector for 59 s, which shows that neither "hotp" nor the
// counter parameter has an effect.
TEST(TotpTest, CounterTypeSegmentGivesTimeBasedCodes) {
  EXPECT_EQ(codeAt("otpauth://hotp/x?secret=" + kSeedSha1 + "&digits=8&counter=0", 59'000), "94287082");
}

// Both ways of asking for Steam codes must give five characters, even when the URI asks for eight
// digits. Formatting leaves that length ungrouped.
TEST(TotpTest, SteamKeysGiveFiveSteamCharacters) {
  for (const std::string& key : {"steam://" + kSeedSha1, otpauth("secret=" + kSeedSha1 + "&encoder=steam&digits=8")}) {
    for (std::int64_t ms : {0LL, 59'000LL, 1'234'567'890'000LL}) {
      const auto code = generateTotp(key, ms);
      ASSERT_TRUE(code) << key;
      ASSERT_EQ(code->code.size(), 5u);
      EXPECT_EQ(code->code.find_first_not_of("23456789BCDFGHJKMNPQRTVWXY"), std::string::npos) << code->code;
      EXPECT_EQ(formatTotpCode(code->code), code->code);
    }
  }
  // B = 0x41397EEA from the SHA-1 seed at 59 s; its base-26 digits, least significant first.
  EXPECT_EQ(codeAt("steam://" + kSeedSha1, 59'000), "PV9M4");
}

TEST(TotpTest, FormatsSixAndEightCharacterCodesOnly) {
  EXPECT_EQ(formatTotpCode("123456"), "123 456");
  EXPECT_EQ(formatTotpCode("12345678"), "1234 5678");
  EXPECT_EQ(formatTotpCode("1234567"), "1234567");
  EXPECT_EQ(formatTotpCode("6YWRV"), "6YWRV");
  EXPECT_EQ(formatTotpCode(""), "");
}

// Seven characters carry 35 bits, which is four bytes with three bits left over and dropped. A
// single character has only 5 bits and so decodes to nothing without an error.
TEST(Base32Test, DecodesAndRejectsWithItsMessage) {
  EXPECT_EQ(base32Decode("MZXW6YQ="), bytesOf("foob"));
  EXPECT_EQ(base32Decode("mzxw6yq"), bytesOf("foob"));
  EXPECT_EQ(base32Decode("M"), Bytes());
  EXPECT_EQ(base32Decode(""), Bytes());
  // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
  try {
    base32Decode("MZXW1");
    FAIL() << "decoded a 1";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Invalid TOTP secret");
  }
}

}  // namespace
}  // namespace zandrel
