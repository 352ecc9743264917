#pragma once
// AES-256-CBC with PKCS#7 padding. Decryption failures throw std::runtime_error without a reason.
#include "crypto/bytes.h"

namespace zandrel {

Bytes aesCbcEncrypt(ByteView plaintext, ByteView iv, ByteView key);
Bytes aesCbcDecrypt(ByteView ciphertext, ByteView iv, ByteView key);

}  // namespace zandrel
