#pragma once
// Shared OpenSSL handles for the primitives. Algorithm lookups in OpenSSL 3 go through the
// provider registry, which costs more than a small decryption itself, so each algorithm is
// fetched once per process. Contexts are reused per thread: vault decryption runs on several
// threads at once, and a context must never be shared between them.
#include <openssl/evp.h>

#include <cstddef>
#include <mutex>

#include "crypto/bytes.h"
#include "crypto/digest.h"

namespace zandrel::openssl {

const EVP_MD* messageDigest(HashAlgorithm hash);
const EVP_CIPHER* aes256Cbc();

// Keying a context (the AES key schedule, HMAC's inner and outer digests) costs about as much
// as decrypting a short value, and nearly every call on a thread uses the key of the call before
// (every field of an item, most items under the user key). So each thread's contexts remember
// the key they hold and are re-keyed only when it changes.

//
// A context is handed out as a lease for one operation: forgetThreadKeys waits for a lease in use
// and never pulls a key from under a running decryption.
template <class Context>
class ContextLease {
 public:
  ContextLease(Context* context, std::unique_lock<std::mutex> inUse) : inUse_(std::move(inUse)), context_(context) {}
  Context* get() const { return context_; }

 private:
  std::unique_lock<std::mutex> inUse_;
  Context* context_;
};

// This thread's AES-256-CBC context, keyed with `key` for the direction asked; the caller sets
// the IV (EVP_CipherInit_ex2 with no cipher and no key), which also resets it for a new message.
ContextLease<EVP_CIPHER_CTX> threadCipherContext(ByteView key, bool encrypt);
// This thread's HMAC context for the hash, initialised with `key` for a new message.
ContextLease<EVP_MAC_CTX> threadHmacContext(HashAlgorithm hash, ByteView key);

// Drops the keys and key schedules held by the contexts of every thread that ever used one, for
// a lock: a thread that decrypted a vault keeps its contexts until it ends, and pool threads never do.
void forgetThreadKeys();
// How many contexts, over all threads, hold a key now.
std::size_t keyedThreadContexts();

}  // namespace zandrel::openssl
