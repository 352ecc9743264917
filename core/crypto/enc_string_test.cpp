/*
 * Checks the text and binary forms of encrypted values against fixed samples, round trips and
 * damaged input. Two keys run through the tests: a 64-byte one with a MAC half and a 32-byte one
 * without, the latter being able to read but not to write. Failure tables compare exact messages,
 * which also pins down the order of the checks, since a value with several defects must report the
 * first. Values without a MAC come from a fixed text or a test helper because the encrypting
 * functions refuse to make them.
 */
#include "crypto/enc_string.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/crypto_error.h"
#include "crypto/digest.h"
#include "crypto/encoding.h"
#include "testsupport/error_text.h"
#include "testsupport/unauthenticated_value.h"

namespace zandrel {
namespace {

using test::errorOf;

// Key bytes 0..63 (encryption half 0..31, MAC half 32..63). The values below were made with the
// openssl command-line tool (enc -aes-256-cbc with iv a0..af, then dgst -mac HMAC over iv || data),
// independently of this code.
Bytes countingBytes(std::size_t count) {
  Bytes out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(i);
  return out;
}
// The short key equals the first 32 bytes of this one, so both share the encryption half and
// differ only in having a MAC half.
const SymmetricKey kKey{countingBytes(64)};
const SymmetricKey kShortKey{countingBytes(32)};
// These 18 characters pad to two 16-byte blocks, hence the 32 data bytes expected below.
constexpr const char* kPlaintext = "Zandrel test value";
constexpr const char* kType2 =
    "2.oKGio6SlpqeoqaqrrK2urw==|4lEZjR7f0uGwEQ7lryRy2BHol1dad+QMMcCH53SLpic=|"
    "pZIUaYsjHoYBO5BS6Wq5iYPFdLj6/VSQAnIP2SuVuNA=";
// Same iv and ciphertext as kType2 with the MAC segment left off, which works because the two keys
// share their encryption half.
constexpr const char* kType0 = "0.oKGio6SlpqeoqaqrrK2urw==|4lEZjR7f0uGwEQ7lryRy2BHol1dad+QMMcCH53SLpic=";

// Round trips alone would still pass if both directions had the same mistake; fixed samples tie
// the format to an independent implementation.
TEST(EncString, DecryptsValuesMadeElsewhere) {
  EXPECT_EQ(decryptText(kType2, kKey), kPlaintext);
  EXPECT_EQ(decryptText(kType0, kShortKey), kPlaintext);
}

TEST(EncString, ParsesAndPrintsTheTextForm) {
  const EncString value = EncString::parse(kType2);
  EXPECT_EQ(value.encType, 2);
  EXPECT_EQ(value.iv->size(), 16u);
  EXPECT_EQ(value.data.size(), 32u);
  EXPECT_EQ(value.mac->size(), 32u);
  EXPECT_EQ(value.toString(), kType2);
  EXPECT_EQ(EncString::parse(kType0).toString(), kType0);
  // Types 4 and 6 have no iv, so the first segment must land in the data and, for type 6, the
  // second in the MAC. Printing them back shows that neither moved.
  EXPECT_EQ(EncString::parse("4.AAEC").toString(), "4.AAEC");
  EXPECT_EQ(EncString::parse("6.AAEC|AwQ=").toString(), "6.AAEC|AwQ=");
  // The form written into a text in place, for values too large to copy, is the same text.
  for (const std::string_view text : {std::string_view(kType2), std::string_view(kType0), std::string_view("4.AAEC"),
                                      std::string_view("6.AAEC|AwQ=")}) {
    const EncString parsed = EncString::parse(text);
    // Starting with text already in place proves that the value is appended and nothing before it
    // is overwritten.
    SecureString out("before:");
    parsed.appendText(out);
    EXPECT_EQ(std::string_view(out), "before:" + std::string(text));
    // Keeps the length calculation in step with the printed text, for values with and without iv
    // and MAC.
    EXPECT_EQ(parsed.textLength(), text.size());
  }
}

TEST(EncString, ParseCases) {
  struct Case {
    const char* text;
    int type;           // -1: the parse fails
    const char* error;  // message when it fails
  };
  // Each row depends on the order inside parse: prefix, then type, then number of segments, then
  // base64. That is why type 7 with three good segments reports the type, while a type 2 value
  // with two good segments is malformed.
  const Case cases[] = {
      {"2.AA==|AQ==|Ag==", 2, ""},
      {"2.AA==|AQ==|Ag==|extra|more", 2, ""},  // extra segments ignored
      {"2.AA==|AQ==", -1, "Malformed encrypted value"},
      {"2.AA==", -1, "Malformed encrypted value"},
      {"2.", -1, "Malformed encrypted value"},
      {"2.AA==|A!==|Ag==", -1, "Malformed encrypted value"},
      {"2.AA==|AQ|Ag", 2, ""},  // unpadded segments are forgiven
      {"0.AA==|AQ==", 0, ""},
      {"0.AA==", -1, "Malformed encrypted value"},
      {"AA==|AQ==|Ag==", 1, ""},  // no prefix, three segments
      {"AA==|AQ==", 0, ""},       // no prefix, otherwise type 0
      {"4.AAEC", 4, ""},
      {"3.AAEC|ignored", 3, ""},
      {"5.AAEC|AwQ=", 5, ""},
      {"5.AAEC", -1, "Malformed encrypted value"},
      {"7.AA==|AQ==|Ag==", -1, "Unsupported encryption type 7"},
      {"-1.AA==", -1, "Unsupported encryption type -1"},
      {"x.AA==", -1, "Malformed encrypted value"},
      {".AA==|AQ==", -1, "Malformed encrypted value"},
      {"99999999999999.AA==", -1, "Malformed encrypted value"},
      {"", -1, "Malformed encrypted value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.type >= 0) {
      EXPECT_EQ(EncString::parse(c.text).encType, c.type);
    } else {
      // The message and the exception type are checked separately, so the parse runs twice.
      EXPECT_EQ(errorOf([&] { EncString::parse(c.text); }), c.error);
      EXPECT_THROW(EncString::parse(c.text), std::invalid_argument);
    }
  }
}

TEST(EncString, EncryptTextRoundTripsWithFreshIvs) {
  // Contains multi-byte characters and both separators of the text form. The separators cannot
  // disturb parsing, since the plaintext reaches the output only as base64 of its ciphertext.
  const std::string text = "p\xC3\xA4ssword \xF0\x9F\x94\x91 with | and .";
  const std::string first = encryptText(text, kKey);
  const std::string second = encryptText(text, kKey);
  EXPECT_EQ(first.rfind("2.", 0), 0u);
  // Equal text under an equal key must still differ, because each call draws its own iv.
  EXPECT_NE(first, second);
  EXPECT_EQ(decryptText(first, kKey), text);
  EXPECT_EQ(decryptText(second, kKey), text);
  // Unlike encryptOptional, encryptText does encrypt an empty text.
  EXPECT_EQ(decryptText(encryptText("", kKey), kKey), "");
  const EncString parsed = EncString::parse(first);
  EXPECT_EQ(parsed.iv->size(), 16u);
  EXPECT_EQ(parsed.mac->size(), 32u);
}

TEST(EncString, AKeyWithoutMacHalfNeverEncrypts) {
  // All three functions go through encryptBytes, so the same message is expected from each.
  EXPECT_EQ(errorOf([] { encryptBytes(bytesOf("abc"), kShortKey); }), kNoMacKeyMessage);
  EXPECT_EQ(errorOf([] { encryptText("abc", kShortKey); }), kNoMacKeyMessage);
  EXPECT_EQ(errorOf([] { encryptFile(bytesOf("abc"), kShortKey); }), kNoMacKeyMessage);
  // What such a key once made is still read.
  EXPECT_EQ(decryptBytes(test::unauthenticatedValue(bytesOf("abc"), kShortKey.key()), kShortKey), bytesOf("abc"));
}

TEST(EncString, DecryptionFailureCases) {
  EncString tampered = EncString::parse(kType2);
  tampered.data[0] ^= 1;
  EncString badMac = EncString::parse(kType2);
  (*badMac.mac)[31] ^= 1;
  // A MAC of 31 bytes must count as a mismatch, even though the bytes it still has are right.
  EncString shortMac = EncString::parse(kType2);
  shortMac.mac->pop_back();
  EncString noMac = EncString::parse(kType2);
  noMac.mac.reset();
  // Correctly authenticated, but the ciphertext is not a whole block: the MAC passes first.
  EncString partialBlock = EncString::parse(kType2);
  partialBlock.data.pop_back();
  // Recomputed over the shortened data, so the value gets past the MAC check and the failure has
  // to come from the cipher.
  partialBlock.mac = hmacOfParts(*kKey.macKey(), {*partialBlock.iv, partialBlock.data});
  EncString rsa = EncString::parse("4.AAEC");
  // Made under a random key; reading it with kKey must fail at the MAC, before any decryption.
  EncString otherKey = EncString::parse(encryptText("x", SymmetricKey::generate()));

  struct Case {
    const char* name;
    const EncString* value;
    const SymmetricKey* key;
    const char* error;
  };
  // The tampered value appears twice on purpose: under kKey its MAC is compared and fails, while
  // under the short key the missing MAC half is reported before any comparison.
  const Case cases[] = {
      {"one ciphertext byte changed", &tampered, &kKey, "MAC mismatch"},
      {"one MAC byte changed", &badMac, &kKey, "MAC mismatch"},
      {"MAC one byte short", &shortMac, &kKey, "MAC mismatch"},
      {"type 2 without MAC", &noMac, &kKey, "MAC missing"},
      {"type 2 under a key without MAC half", &tampered, &kShortKey, "MAC missing"},
      {"another key", &otherKey, &kKey, "MAC mismatch"},
      {"authenticated but not whole blocks", &partialBlock, &kKey, "Decryption failed"},
      {"RSA type", &rsa, &kKey, "Unexpected encryption type 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { decryptBytes(*c.value, *c.key); }), c.error);
    EXPECT_THROW(decryptBytes(*c.value, *c.key), CryptoError);
  }
  // A key with a MAC half must not accept a value that lacks a MAC, even though its encryption
  // half would decrypt this one.
  EXPECT_EQ(errorOf([] { decryptText(kType0, kKey); }), "MAC missing");
  EXPECT_EQ(errorOf([] { decryptText("AA==|AQ==|Ag==", kKey); }), "Unexpected encryption type 1");
  // Type 0 has no MAC to catch a wrong key, so the padding check has to.
  EXPECT_EQ(errorOf([] { decryptText("0.oKGio6SlpqeoqaqrrK2urw==|AAAAAAAAAAAAAAAAAAAAAA==", kShortKey); }),
            "Decryption failed");
  // The ciphertext is the good one from kType0, so the failure comes from the iv, which decodes to
  // 3 bytes instead of 16.
  EXPECT_EQ(errorOf([] { decryptText("0.AAAA|4lEZjR7f0uGwEQ7lryRy2BHol1dad+QMMcCH53SLpic=", kShortKey); }),
            "Decryption failed");
}

TEST(EncString, ThreadsEncryptAndDecryptAtOnce) {
  // Each thread keeps its own OpenSSL contexts; interleaved use must not mix keys or state.
  std::vector<std::thread> threads;
  // One counter per thread: each thread writes only its own element and the vector is not resized
  // meanwhile, so no lock is needed.
  std::vector<int> failures(4, 0);
  for (std::size_t t = 0; t < failures.size(); ++t) {
    // The index is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([t, &failures] {
      const SymmetricKey key = SymmetricKey::generate();
      const std::string text = "thread " + std::to_string(t);
      for (int i = 0; i < 300; ++i) {
        // Alternates the thread's own key with the shared one, so state left over from one key
        // would spoil the next operation.
        if (decryptText(encryptText(text, key), key) != text || decryptText(kType2, kKey) != kPlaintext) ++failures[t];
      }
    });
  }
  // Joining first makes the counters complete before they are read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(EncString, OptionalValues) {
  EXPECT_FALSE(encryptOptional(std::nullopt, kKey).has_value());
  EXPECT_FALSE(encryptOptional(std::string(), kKey).has_value());
  const auto value = encryptOptional(std::string("note"), kKey);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(decryptOptional(value, kKey), "note");
  EXPECT_EQ(decryptOptional(std::nullopt, kKey), "");
  EXPECT_EQ(decryptOptional(std::string(), kKey), "");
}

TEST(EncString, DecryptedTextIsUtf8Decoded) {
  // Holds a byte-order mark, "ok" and a byte that is never valid UTF-8. The mark is dropped and
  // the last byte becomes U+FFFD.
  const EncString value = encryptBytes(Bytes{0xEF, 0xBB, 0xBF, 'o', 'k', 0xFF}, kKey);
  EXPECT_EQ(decryptText(value, kKey), "ok\xEF\xBF\xBD");
}

TEST(EncFile, RoundTripsInTheBinaryForm) {
  const Bytes plaintext = bytesOf("file contents");
  const Bytes file = encryptFile(plaintext, kKey);
  // Type byte, iv, MAC and one cipher block, as the 13 bytes of plaintext pad to 16.
  ASSERT_EQ(file.size(), 1 + 16 + 32 + 16u);
  EXPECT_EQ(file[0], 2);
  EXPECT_EQ(decryptFile(file, kKey), plaintext);

  const EncString old = test::unauthenticatedValue(plaintext, kShortKey.key());
  // Assembled by hand in the type 0 layout, with no MAC between iv and ciphertext, because
  // encryptFile refuses the short key.
  const Bytes shortFile = concatBytes(Bytes{0}, *old.iv, old.data);
  EXPECT_EQ(decryptFile(shortFile, kShortKey), plaintext);
  EXPECT_EQ(errorOf([&] { decryptFile(shortFile, kKey); }), "MAC missing");
}

TEST(EncFile, FailureCases) {
  Bytes typeOne = encryptFile(bytesOf("x"), kKey);
  typeOne[0] = 1;
  Bytes tampered = encryptFile(bytesOf("x"), kKey);
  // The last byte belongs to the ciphertext, which closes the file.
  tampered.back() ^= 1;
  const Bytes file = encryptFile(bytesOf("x"), kKey);
  const Bytes truncated(file.begin(), file.begin() + 30);
  // Exactly the 49 header bytes, so the length check passes with an empty ciphertext. The stored
  // MAC was made over a full block and no longer matches.
  const Bytes headerOnly(file.begin(), file.begin() + 49);

  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;
  };
  const Case cases[] = {
      {"type byte 1", typeOne, "Unsupported file encryption type"},
      {"empty", {}, "Unsupported file encryption type"},
      {"ciphertext changed", tampered, "MAC mismatch"},
      {"cut inside the header", truncated, "Decryption failed"},
      {"no ciphertext", headerOnly, "MAC mismatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorOf([&] { decryptFile(c.bytes, kKey); }), c.error);
  }
}

}  // namespace
}  // namespace zandrel
