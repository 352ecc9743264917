#pragma once
// Shared OpenSSL handles for the primitives. Algorithm lookups in OpenSSL 3 go through the
// provider registry, which costs more than a small decryption itself, so each algorithm is
// fetched once per process. Contexts are reused per thread: vault decryption runs on several
// threads at once, and a context must never be shared between them.
#include <openssl/evp.h>

#include "crypto/digest.h"

namespace zandrel::openssl {

const EVP_MD* messageDigest(HashAlgorithm hash);
const EVP_CIPHER* aes256Cbc();

// This thread's cipher context; callers initialise it fully before each use.
EVP_CIPHER_CTX* threadCipherContext();
// This thread's HMAC context for the given hash; callers re-key it with EVP_MAC_init.
EVP_MAC_CTX* threadHmacContext(HashAlgorithm hash);

}  // namespace zandrel::openssl
