#pragma once
// AES-256-CBC with PKCS#7 padding. Decryption failures throw std::runtime_error without a reason;
// a key or initialisation vector of the wrong size is std::invalid_argument.
#include "crypto/bytes.h"

namespace zandrel {

Bytes aesCbcEncrypt(ByteView plaintext, ByteView iv, ByteView key);
Bytes aesCbcDecrypt(ByteView ciphertext, ByteView iv, ByteView key);

}  // namespace zandrel
