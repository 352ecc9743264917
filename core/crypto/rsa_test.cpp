/*
 * Checks RSA-OAEP against values made by another tool, then round trips, error cases and the exact
 * DER form of exported keys. The fixed private key, its public half and the two ciphertexts belong
 * together: replacing the key means making the other three again. Fixed ciphertexts cover
 * decryption with both hashes, which round trips alone could not, since rsaEncrypt writes only the
 * SHA-1 type.
 */
#include "crypto/rsa.h"

#include <gtest/gtest.h>

#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "testsupport/error_text.h"

namespace zandrel {
namespace {

using test::errorOf;

// A 2048-bit key and two values encrypted for it by the openssl command-line tool
// (pkeyutl -encrypt with OAEP: SHA-256 for the type-3 value, SHA-1 for the type-4 value).
const std::string kPrivateKeyPkcs8 =
    "MIIEvSXVPCIGVcryhzkT6y7COMIXLSKQVSurbwFyOfGAJiNBDKYjeKswDuqy4g8CL94DcfTDGVjOlFd2HLmyjPvuT9dZW6fPKUiw"
    "iteQWAV5HqyTEhHw5HxiMy5qTB5X9nfCK8M+LxzuYloIiCxLrWMaUc5bat08TMiLeU19AUBui80jj04rKJUrsyZT5uE7bWE3Gvp3"
    "LrZMA1nibRzhph7OPnkRbSRTdDOG3JS/uYmtrA2grdDeizGsuPMsYQKm3lEo1KrcZbw6E8Z1Gh3ofV7Sa0elybz10LT+T3V4RvEB"
    "W5dAHNT3Tphn9MlJsHfbdb/ZHiUJsv/myVA0TOfqUZMsGd9B2pjSnLT5qd5m2h7bwuU2kwWGjiEttmn1ssWic6AenjsnAgMBAAEC"
    "ggEANs2SWAt7xgDrNbhj+ZBM70HmFU7ONmk6zt6ZqJut5EaJ2TzQ6tSM95stSRIjpi06vHp4UWF2OYC/KIFrNhLA4mfWU9nysF3m"
    "bmE5HevGbhthwwcg6kEqwDDuzJhoLgWF9oQ3nRQk6Yd201Dwow9DkW2ydCalsavalFL9SyfWQmS75mORIlAOOkbAisye5a4vbq4J"
    "d2GzHtKT1WFR+wfpUQiZeHmOCmYNFc2i3RnVL4zi9odjAooE3hx5Z9E3mAse9bs/5AH+BXGhIv+bBP44nbXU8ihSdTuv4vKrIO84"
    "ERD5vqtKaE+ZpppCmvodlYQinDqGBQ3rlJik0+9o0xJmSQKBgQDPE8rc6QSZkhP21dUiTd9o7S08z2BtKFeQARSWw6JMqtYGY1lR"
    "JttfLKPRe6yenHiTbX1ZK6N6i6f3nssVwzcdFbn6LxBxnRjXwUf+3Fi0imo7fyKy4d56CmtUTmz43RPshEvMQL4fRXQHGlyTLfZy"
    "brWJ9rTIKY9jAm0yhNWUyQKBgQC/SpM2wUzEWAl593PQ2yP6mkhBW3X0U+a+SmOLukgCMK4SuW3zJEdXpERwHtCAiJuNhFnv42cJ"
    "8Fm9RKWcXkRztPoVal0o1ax4J1x6Y7rfWFdj1FVUVNQdixSEV5HbWE6rHmOaN3kmaNFz1B53OkA0hr8xkhLYybQvoEVI/uD4bwKB"
    "gQCdHOtCCRoQWqEDGuKHEIZ9WdaE2OLUb1NgUzGH4g72FHgmiKJvzAeNgpUYj7k87oMdeGkuismSZPugCL8VV/QtARsGE0dqrEL5"
    "EBDL8errsElBswhkqLLf7Z/Za1eKylIflZDc/BJEL7IE4Z9zm9/smsrqTmCDreS4vlKTje1u4QKBgHcCaYZGSoFZGEQ2TGqi+8Zc"
    "mBl5UnA4hrTayQXUVhpuuM3TaXE8n9oJy75JnYRp+QTZU67oNmG7k8kp3TLkfwfRj0kljGHsVcnHC0TlqQxtBKmKH7BAulrK/W+8"
    "n3Tsgrz5QhRe8NORoMXEMVQR/IHxVx/69hjDnIOI3bIlSEenAoGAbGtx/ux8lWIevvwiptaw6acG2drxfAnTyOtMzgCKxyTtXsbo"
    "+MAWIOdrDO8fHYyfKdMkf4R3IsjUWTpTN/hu3GD05Wu/XZ0czNczHf+QQ0VZ1eWdEqyjc670IO3VG9eMWkRB4ke+8x3ZRkUBluXN"
    "E4Df/ULvC2+YJ9gWLVVsBWg=";
// The SPKI of the private key above; the last test derives it from that key and compares.
const std::string kPublicKeySpki =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAmrwXKB27cvJPURNNjM4SVhzbDLAKNEhMMIVprUOYyjuXVQkYWorXkFgF"
    "eR6skxIR8OR8YjMuakweV/Z3wivDPi8c7mJaCIgsS61jGlHOW2rdPEzIi3lNfQFAbovNI49OKyiVK7MmU+bhO21hNxr6dy62TANZ"
    "4m0c4aYezj55EW0kU3QzhtyUv7mJrawNoK3Q3osxrLjzLGECpt5RKNSq3GW8OhPGdRod6H1e0mtHpcm89dC0/k91eEbxAVuXQBzU"
    "906YZ/TJSbB323W/2R4lCbL/5slQNEzn6lGTLBnfQdqY0py0+aneZtoe28LlNpMFho4hLbZp9bLFonOgHp47JwIDAQAB";
// Kept without a type prefix, so that the tests can put "3." or "5." in front, or pair a value
// with the wrong type.
const std::string kSha256Value =
    "Er0mGg5Dp5lmfhqam31hbJtXTTj7XszTeJiufnoIoBAEGjEdmbwXCiEXYHQe6S8HbjtJmuRiUgDUELRN3Q+dQOVp5Tsv/u/IQbKY"
    "Nsg5/3RoajNvfZI1HnZH4VszfUsi0KofUsSRlznmw+IvQU6fZBG21utyMmffbK2+HPaUasjmuEGsVV5MnveoFcgoUUmcyBNh1GF5"
    "0HwodlTAghHpg24p7f06E681NPKveyu4nILfaIYapDA5xKBu1CfqS/u4+dhVnUVDe01o8q+qpeVoFNweTmXwqKE7ke/XVwVthiDX"
    "mfLkWzL+yvn8et7XgeDjRiz0679KWzGiQGU6ksVh1w==";
const std::string kSha1Value =
    "jwTDb9tTncwgyChQPlpqzsesraRhInnlbZoY9lM2I9GtNgiZAhzy3f6lQFuNeRYlCJ1g+VaKqWb2jH+E8vZllbIeXPlUG2IMOiHo"
    "PkDowPHsD55A1EIMTXx8YYFrc98VRoecvvPV12evgApu4kxpFwAr9lZwSJhyJ0ipB2QTGAs4BoFm8WN8Nuge+WLSO2dzkakcZ5JE"
    "xVwGYsq8uRvRgSG+DcPV7Uc9dlg8dbzGaPhrNAnU3qWEUE4pgUOukouv7uC8Iozatc//bjigvxCZVyIS9u1JXOpm+a3DcUGq72B2"
    "q0RwJ116uuv4qEAyF2SQQDHLuz+4cQBPOJMelVJRog==";
constexpr const char* kMessage = "organization key material";

TEST(Rsa, DecryptsValuesMadeElsewhereByType) {
  const Bytes key = fromBase64(kPrivateKeyPkcs8);
  const Bytes message = bytesOf(kMessage);
  EXPECT_EQ(rsaDecrypt("3." + kSha256Value, key), message);
  // Types 5 and 6 carry a second part after the bar. The same message must come out as for types 3
  // and 4.
  EXPECT_EQ(rsaDecrypt("5." + kSha256Value + "|bWFj", key), message);
  EXPECT_EQ(rsaDecrypt("4." + kSha1Value, key), message);
  EXPECT_EQ(rsaDecrypt("6." + kSha1Value + "|bWFj", key), message);
}

TEST(Rsa, EncryptsAsType4ForThePublicKey) {
  const std::string value = rsaEncrypt(bytesOf(kMessage), fromBase64(kPublicKeySpki));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(value.rfind("4.", 0), 0u);
  // An RSA ciphertext is as long as the modulus: 2048 / 8 = 256 bytes.
  EXPECT_EQ(EncString::parse(value).data.size(), 256u);
  EXPECT_EQ(rsaDecrypt(value, fromBase64(kPrivateKeyPkcs8)), bytesOf(kMessage));
  // OAEP mixes in a fresh random seed, so encrypting the same message twice gives different
  // values.
  EXPECT_NE(value, rsaEncrypt(bytesOf(kMessage), fromBase64(kPublicKeySpki)));
}

TEST(Rsa, FailureCases) {
  const Bytes key = fromBase64(kPrivateKeyPkcs8);
  const RsaKeyPair other = generateRsaKeyPair();
  Bytes truncatedKey = key;
  truncatedKey.resize(key.size() / 2);
  Bytes trailingGarbage = key;
  // The DER structure itself is still complete, so only the check that the whole input was read
  // can reject this key.
  trailingGarbage.push_back(0);
  struct Case {
    const char* name;
    std::string text;
    Bytes privateKey;
    const char* error;
  };
  // The first two cases fail on the type, before the key is looked at. The next four have a sound
  // key and fail in OpenSSL, on the padding or the length. The last four use a valid type-4 value,
  // so only the key can be at fault.
  const Case cases[] = {
      {"AES type", "2.AA==|AQ==|Ag==", key, "Not an RSA-encrypted value"},
      {"type 0", "0.AA==|AQ==", key, "Not an RSA-encrypted value"},
      {"wrong hash for the type", "3." + kSha1Value, key, "RSA decryption failed"},
      {"another private key", "4." + kSha1Value, other.privateKey, "RSA decryption failed"},
      {"ciphertext too short", "4.AAEC", key, "RSA decryption failed"},
      {"empty ciphertext", "4.", key, "RSA decryption failed"},
      {"truncated private key", "4." + kSha1Value, truncatedKey, "Invalid RSA private key"},
      {"private key with trailing bytes", "4." + kSha1Value, trailingGarbage, "Invalid RSA private key"},
      {"public key given as private", "4." + kSha1Value, fromBase64(kPublicKeySpki), "Invalid RSA private key"},
      {"empty private key", "4." + kSha1Value, {}, "Invalid RSA private key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first check compares the error text, the second the exception type, so each case runs
    // twice.
    EXPECT_EQ(errorOf([&] { rsaDecrypt(c.text, c.privateKey); }), c.error);
    EXPECT_THROW(rsaDecrypt(c.text, c.privateKey), CryptoError);
  }
  // The private key is PKCS#8, which does not decode as an SPKI.
  EXPECT_THROW(rsaEncrypt(bytesOf("x"), key), std::invalid_argument);
  EXPECT_THROW(rsaEncrypt(bytesOf("x"), {}), std::invalid_argument);
  // 300 bytes exceed the 214 that OAEP with SHA-1 leaves in a 2048-bit modulus; the key is valid,
  // so the length alone causes the error.
  EXPECT_THROW(rsaEncrypt(Bytes(300, 1), fromBase64(kPublicKeySpki)), std::invalid_argument);
}

TEST(Rsa, GeneratedPairsExportStandardDer) {
  const RsaKeyPair pair = generateRsaKeyPair();
  // SPKI of a 2048-bit rsaEncryption key is always 294 bytes and ends in the exponent 65537.
  ASSERT_EQ(pair.publicKey.size(), 294u);
  // The first 32 bytes are the DER headers and the algorithm identifier, up to where the modulus
  // value begins, so they are the same for every 2048-bit key. After them come 257 bytes of
  // modulus, with its leading zero, and 5 of exponent: 32 + 257 + 5 = 294.
  EXPECT_EQ(toBase64(ByteView(pair.publicKey).first(32)), toBase64(ByteView(fromBase64(kPublicKeySpki)).first(32)));
  // Tag 02 for an integer, length 03, then 010001, which is 65537.
  EXPECT_EQ(toHex(ByteView(pair.publicKey).last(5)), "0203010001");
  // The public key recomputed from the private one must match byte for byte, so either can be
  // compared with a stored copy.
  EXPECT_EQ(publicKeyFromPrivateKey(pair.privateKey), pair.publicKey);
  EXPECT_EQ(rsaDecrypt(rsaEncrypt(bytesOf("k"), pair.publicKey), pair.privateKey), bytesOf("k"));
}

TEST(Rsa, PublicKeyFromPrivateKeyMatchesTheToolsExport) {
  EXPECT_EQ(toBase64(publicKeyFromPrivateKey(fromBase64(kPrivateKeyPkcs8))), kPublicKeySpki);
  // Bytes that are not DER fail in the private key import, hence CryptoError and not
  // std::invalid_argument.
  EXPECT_THROW(publicKeyFromPrivateKey(bytesOf("junk")), CryptoError);
}

}  // namespace
}  // namespace zandrel
