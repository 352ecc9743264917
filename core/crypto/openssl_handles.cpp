/*
 * Fetches the OpenSSL algorithms once and keeps one cipher context and one HMAC context per hash
 * for each thread. A call finds its thread's slot, locks it, re-keys the context only if the key
 * or direction changed, and returns the context together with the lock. Threads register their
 * contexts in a shared list, through which the keys of every thread can be dropped or counted.
 * Locks are taken in one order, the registry before a slot.
 */
#include "crypto/openssl_handles.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/params.h>

namespace zandrel::openssl {
namespace {

const char* digestName(HashAlgorithm hash) {
  switch (hash) {
    case HashAlgorithm::Sha1:
      return "SHA1";
    case HashAlgorithm::Sha256:
      return "SHA256";
    case HashAlgorithm::Sha512:
      return "SHA512";
  }
  throw std::invalid_argument("Unknown hash algorithm");
}

// The result indexes arrays of three, both the digests and each thread's HMAC slots, so the enum
// values must stay within 0 to 2.
std::size_t indexOf(HashAlgorithm hash) { return static_cast<std::size_t>(hash); }

template <class T>
T* mustFetch(T* fetched, const char* what) {
  if (fetched == nullptr) throw std::runtime_error(std::string("OpenSSL lacks ") + what);
  return fetched;
}

// Fetched algorithms live for the whole process; OpenSSL releases them at exit.
struct Algorithms {
  std::array<EVP_MD*, 3> digests{};
  EVP_CIPHER* cbc = nullptr;
  EVP_MAC* hmac = nullptr;

  Algorithms() {
    for (HashAlgorithm hash : {HashAlgorithm::Sha1, HashAlgorithm::Sha256, HashAlgorithm::Sha512}) {
      digests[indexOf(hash)] = mustFetch(EVP_MD_fetch(nullptr, digestName(hash), nullptr), digestName(hash));
    }
    cbc = mustFetch(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr), "AES-256-CBC");
    hmac = mustFetch(EVP_MAC_fetch(nullptr, "HMAC", nullptr), "HMAC");
  }
};

const Algorithms& algorithms() {
  // Built on first use, under the language's guard for local statics. If a fetch throws, the next
  // call tries again.
  static const Algorithms instance;
  return instance;
}

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MacCtxFree {
  void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

// A context with the key it was last given (kept in wiping memory, like the key schedule the
// context itself keeps until forgotten or the thread ends).
template <class Context, class Free>
struct KeyedContext {
  // Held by a lease for as long as the caller uses the context, so the owning thread must release
  // one lease before asking for the same slot again.
  std::mutex inUse;
  std::unique_ptr<Context, Free> context;
  Bytes key;
  int direction = -1;  // ciphers: 1 encrypt, 0 decrypt; -1 not keyed yet

  // The sizes are compared first because the memory comparison reads wanted.size() bytes from both
  // keys. An empty key matches only a slot already keyed with an empty one, since direction must
  // match too.
  bool holds(ByteView wanted, int wantedDirection) const {
    return direction == wantedDirection && key.size() == wanted.size() &&
           (wanted.empty() || CRYPTO_memcmp(key.data(), wanted.data(), wanted.size()) == 0);
  }
  // Called only after OpenSSL has accepted the key, so that key and direction describe what the
  // context really holds.
  void remember(ByteView given, int givenDirection) {
    key.assign(given.begin(), given.end());
    direction = givenDirection;
  }
  // Freeing a context cleanses its key schedule; the key's own buffer is wiped when released.
  void forget() {
    std::lock_guard lock(inUse);
    context.reset();
    // Clearing the vector would keep its buffer and the bytes in it; swapping with a temporary
    // releases the buffer at once.
    Bytes().swap(key);
    direction = -1;
  }
  bool keyed() {
    std::lock_guard lock(inUse);
    // Compared with -1 because a cipher keyed for decryption has direction 0.
    return direction != -1;
  }
};

struct ThreadContexts;

// Every thread's contexts, so that a lock reaches the threads that are not running.
struct ContextRegistry {
  std::mutex mutex;
  std::vector<ThreadContexts*> threads;
};

ContextRegistry& registry() {
  static ContextRegistry instance;
  return instance;
}

struct ThreadContexts {
  KeyedContext<EVP_CIPHER_CTX, CipherCtxFree> cipher;
  std::array<KeyedContext<EVP_MAC_CTX, MacCtxFree>, 3> hmac;

  ThreadContexts() {
    std::lock_guard lock(registry().mutex);
    registry().threads.push_back(this);
  }
  // Waits while another thread walks the list, so the walk never meets contexts that are already
  // destroyed.
  ~ThreadContexts() {
    std::lock_guard lock(registry().mutex);
    std::erase(registry().threads, this);
  }
  ThreadContexts(const ThreadContexts&) = delete;
  ThreadContexts& operator=(const ThreadContexts&) = delete;

  template <class Visit>
  void forEachSlot(Visit visit) {
    visit(cipher);
    for (auto& slot : hmac) visit(slot);
  }
};

ThreadContexts& threadContexts() {
  thread_local ThreadContexts contexts;
  return contexts;
}

}  // namespace

const EVP_MD* messageDigest(HashAlgorithm hash) { return algorithms().digests[indexOf(hash)]; }

const EVP_CIPHER* aes256Cbc() { return algorithms().cbc; }

ContextLease<EVP_CIPHER_CTX> threadCipherContext(ByteView key, bool encrypt) {
  auto& slot = threadContexts().cipher;
  std::unique_lock inUse(slot.inUse);
  if (!slot.context) slot.context.reset(mustFetch(EVP_CIPHER_CTX_new(), "a cipher context"));
  const int direction = encrypt ? 1 : 0;
  if (!slot.holds(key, direction)) {
    // Marks the slot as unkeyed before the attempt. If setup fails, holds matches neither 0 nor 1,
    // and the next call keys the context again instead of trusting a half-set one.
    slot.direction = -1;
    if (EVP_CipherInit_ex2(slot.context.get(), aes256Cbc(), key.data(), nullptr, direction, nullptr) != 1) {
      throw std::runtime_error("Cipher setup failed");
    }
    slot.remember(key, direction);
  }
  return {slot.context.get(), std::move(inUse)};
}

ContextLease<EVP_MAC_CTX> threadHmacContext(HashAlgorithm hash, ByteView key) {
  auto& slot = threadContexts().hmac[indexOf(hash)];
  std::unique_lock inUse(slot.inUse);
  if (!slot.context) {
    // Kept in a local owner until the digest is set. On failure it is freed and the slot stays
    // empty, so a later call never finds a context without its digest.
    std::unique_ptr<EVP_MAC_CTX, MacCtxFree> ctx(mustFetch(EVP_MAC_CTX_new(algorithms().hmac), "an HMAC context"));
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digestName(hash)), 0),
        OSSL_PARAM_construct_end()};
    if (EVP_MAC_CTX_set_params(ctx.get(), params) != 1) throw std::runtime_error("HMAC setup failed");
    slot.context = std::move(ctx);
  }
  constexpr int kKeyed = 1;
  if (slot.holds(key, kKeyed)) {
    // No key: the context starts over with the key it holds.
    if (EVP_MAC_init(slot.context.get(), nullptr, 0, nullptr) != 1) throw std::runtime_error("HMAC failed");
    return {slot.context.get(), std::move(inUse)};
  }
  slot.direction = -1;
  // OpenSSL refuses a null key pointer even for an empty key, which HMAC itself allows.
  static const unsigned char kNoKey = 0;
  if (EVP_MAC_init(slot.context.get(), key.empty() ? &kNoKey : key.data(), key.size(), nullptr) != 1) {
    throw std::runtime_error("HMAC failed");
  }
  slot.remember(key, kKeyed);
  return {slot.context.get(), std::move(inUse)};
}

// Holds the registry lock while it waits for each slot, so a thread using a context for the first
// time waits as well. The calling thread must hold no lease itself, or it would wait for its own
// lock.
void forgetThreadKeys() {
  std::lock_guard lock(registry().mutex);
  for (ThreadContexts* thread : registry().threads) {
    thread->forEachSlot([](auto& slot) { slot.forget(); });
  }
}

// Counts slots, not threads: a thread with a keyed cipher and a keyed SHA-256 HMAC adds 2. It also
// waits for leases in use.
std::size_t keyedThreadContexts() {
  std::lock_guard lock(registry().mutex);
  std::size_t keyed = 0;
  for (ThreadContexts* thread : registry().threads) {
    thread->forEachSlot([&keyed](auto& slot) { keyed += slot.keyed() ? 1 : 0; });
  }
  return keyed;
}

}  // namespace zandrel::openssl
