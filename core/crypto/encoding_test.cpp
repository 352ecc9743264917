#include "crypto/encoding.h"

#include <gtest/gtest.h>

#include "testsupport/hex.h"

namespace zandrel {
namespace {

using test::hexBytes;

// RFC 4648 section 10 vectors.
struct Base64Case {
  const char* plain;
  const char* base64;
  const char* base64url;
};
const Base64Case kRfc4648[] = {
    {"", "", ""},
    {"f", "Zg==", "Zg"},
    {"fo", "Zm8=", "Zm8"},
    {"foo", "Zm9v", "Zm9v"},
    {"foob", "Zm9vYg==", "Zm9vYg"},
    {"fooba", "Zm9vYmE=", "Zm9vYmE"},
    {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  for (const auto& c : kRfc4648) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(toBase64(bytesOf(c.plain)), c.base64);
    EXPECT_EQ(fromBase64(c.base64), bytesOf(c.plain));
    EXPECT_EQ(toBase64Url(bytesOf(c.plain)), c.base64url);
    EXPECT_EQ(fromBase64Url(c.base64url), bytesOf(c.plain));
    // Missing padding is accepted.
    EXPECT_EQ(fromBase64(c.base64url), bytesOf(c.plain));
  }
}

TEST(Base64, UrlFormUsesItsOwnAlphabet) {
  const Bytes bytes = hexBytes("fbff3e");
  EXPECT_EQ(toBase64(bytes), "+/8+");
  EXPECT_EQ(toBase64Url(bytes), "-_8-");
  EXPECT_EQ(fromBase64Url("-_8-"), bytes);
}

TEST(Base64, IgnoresAsciiWhiteSpace) {
  EXPECT_EQ(fromBase64(" Zm9v\r\nYmFy\t"), bytesOf("foobar"));
  EXPECT_EQ(fromBase64("Zm9vYg= =\n"), bytesOf("foob"));
}

TEST(Base64, RejectsMalformedText) {
  const char* malformed[] = {
      "Zm9vY",        // one lone character in the last group
      "Zm9v!mFy",     // outside the alphabet
      "Zm-v",         // url alphabet in the standard decoder
      "Zm=v",         // padding in the middle
      "Zg===",        // too much padding
      "Z===",         // padding that leaves one character
      "Zg=",          // partial padding
      "Zm9v\vYmFy",   // vertical tab is not white space here
      "Zm9\xC3\xA9",  // non-ASCII
  };
  for (const char* text : malformed) {
    SCOPED_TRACE(text);
    EXPECT_THROW(fromBase64(text), std::invalid_argument);
  }
  EXPECT_THROW(fromBase64Url("Zm9vY"), std::invalid_argument);
  EXPECT_THROW(fromBase64Url("Zm9v+"), std::invalid_argument);
}

TEST(Hex, IsLowerCaseTwoDigitsPerByte) {
  EXPECT_EQ(toHex(hexBytes("00ff0aA0")), "00ff0aa0");
  EXPECT_EQ(toHex({}), "");
}

TEST(Utf8, EncodesTextAsItsBytes) { EXPECT_EQ(utf8Encode("h\xC3\xA9"), hexBytes("68c3a9")); }

TEST(Utf8, DecodingReplacesEachMalformedSequence) {
  struct Case {
    const char* hex;
    const char* text;
  };
  const Case cases[] = {
      {"68c3a9", "h\xC3\xA9"},
      {"efbbbf6869", "hi"},           // leading byte-order mark dropped
      {"68efbbbf", "h\xEF\xBB\xBF"},  // a later one is kept
      {"ff", "\xEF\xBF\xBD"},         // never valid
      {"c3", "\xEF\xBF\xBD"},         // truncated at the end
      {"c328", "\xEF\xBF\xBD("},      // truncated before ASCII
      {"e282", "\xEF\xBF\xBD"},       // maximal subpart is one replacement
      {"e28228", "\xEF\xBF\xBD("},
      {"c0af", "\xEF\xBF\xBD\xEF\xBF\xBD"},                              // overlong
      {"eda080", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                // surrogate
      {"f4908080", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"f09f9880", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(utf8Decode(hexBytes(c.hex)), c.text);
  }
}

TEST(ConcatBytes, JoinsInOrder) {
  EXPECT_EQ(concatBytes(hexBytes("01"), Bytes{}, hexBytes("0203")), hexBytes("010203"));
}

}  // namespace
}  // namespace zandrel
