#pragma once
// Type-0 values (AES-CBC without a MAC), as old accounts and hostile servers hold them. The client
// never makes one, so tests that read them build them here.
#include "crypto/aes_cbc.h"
#include "crypto/enc_string.h"
#include "crypto/random.h"

namespace zandrel::test {

inline EncString unauthenticatedValue(ByteView plaintext, ByteView key) {
  EncString value;
  value.encType = 0;
  value.iv = randomBytes(16);
  value.data = aesCbcEncrypt(plaintext, *value.iv, key);
  return value;
}

}  // namespace zandrel::test
