#include "generators/fingerprint.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "crypto/encoding.h"
#include "crypto/rsa.h"

namespace zandrel {
namespace {

// A 2048-bit SPKI made by the openssl tool. The expected phrase was computed separately from the
// definition (SHA-256 of the key, HKDF-Expand with the user id, the 256-bit number read big-endian
// and taken apart in base 7776 over the EFF long list) with a few lines of Python.
const std::string kPublicKeySpki =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAmrwXKB27cvJPURNNjM4SVhzbDLAKNEhMMIVprUOYyjuXVQkYWorXkFgF"
    "eR6skxIR8OR8YjMuakweV/Z3wivDPi8c7mJaCIgsS61jGlHOW2rdPEzIi3lNfQFAbovNI49OKyiVK7MmU+bhO21hNxr6dy62TANZ"
    "4m0c4aYezj55EW0kU3QzhtyUv7mJrawNoK3Q3osxrLjzLGECpt5RKNSq3GW8OhPGdRod6H1e0mtHpcm89dC0/k91eEbxAVuXQBzU"
    "906YZ/TJSbB323W/2R4lCbL/5slQNEzn6lGTLBnfQdqY0py0+aneZtoe28LlNpMFho4hLbZp9bLFonOgHp47JwIDAQAB";

TEST(Fingerprint, MatchesTheIndependentComputation) {
  EXPECT_EQ(fingerprintPhrase("8f1c2a5e-1b7d-4c8e-9a3f-0d2e6b7c4a19", fromBase64(kPublicKeySpki)),
            "rockfish-unrigged-yoyo-outmatch-bulldozer");
}

TEST(Fingerprint, IsFiveWordsThatDependOnIdAndKey) {
  const Bytes key = generateRsaKeyPair().publicKey;
  const std::string phrase = fingerprintPhrase("user-1", key);
  // Four of the list's words carry a hyphen themselves ("yo-yo"), so a phrase may show more.
  EXPECT_TRUE(std::all_of(phrase.begin(), phrase.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }));
  EXPECT_GE(std::count(phrase.begin(), phrase.end(), '-'), 4);
  EXPECT_NE(phrase.front(), '-');
  EXPECT_NE(phrase.back(), '-');
  EXPECT_EQ(fingerprintPhrase("user-1", key), phrase);
  EXPECT_NE(fingerprintPhrase("user-2", key), phrase);
  EXPECT_NE(fingerprintPhrase("user-1", fromBase64(kPublicKeySpki)), phrase);
}

}  // namespace
}  // namespace zandrel
