// Every heap block the program frees is wiped first. Decrypted values, keys and the JSON built
// from them pass through std::string, nlohmann::json and containers all over our code, and
// through the web view's own copies of every bridge message and answer in this process; a
// wiping allocator on a few chosen types cannot reach them all (a short string's inline buffer
// inside a heap object, a copy a library makes), but every one of them goes back through
// operator delete or free. Linked into the programs themselves (not the core library), so that it
// is always in effect: the program's definitions replace the C++ library's operator delete in
// every form, and interpose on the C library's free and realloc for every library loaded.
#include <malloc.h>
#include <string.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

extern "C" {
// The C library's own entry points, which the interposed ones below hand the work to.
void __libc_free(void* block);
void* __libc_malloc(std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

// glibc marks a block that has a memory mapping of its own in the size word before it; unmapping
// gives those pages back to the kernel, which clears them before any other use.
constexpr std::size_t kMappedChunk = 0x2;

bool hasOwnMapping(const void* block) noexcept {
  return (static_cast<const std::size_t*>(block)[-1] & kMappedChunk) != 0;
}

void wipeAndFree(void* block) noexcept {
  if (block == nullptr) return;
  // The usable size covers the whole block, also what the caller never asked for but a string
  // may have written into while it grew.
  if (!hasOwnMapping(block)) explicit_bzero(block, malloc_usable_size(block));
  __libc_free(block);
}

}  // namespace

extern "C" {

void free(void* block) { wipeAndFree(block); }

// The C library's realloc would move a growing block and release the old one without wiping it,
// so a block that must move is copied here and the old one freed through wipeAndFree.
void* realloc(void* block, std::size_t size) {
  if (block == nullptr) return __libc_malloc(size);
  if (size == 0) {
    wipeAndFree(block);
    return nullptr;
  }
  if (hasOwnMapping(block)) return __libc_realloc(block, size);
  const std::size_t usable = malloc_usable_size(block);
  if (size <= usable) return block;
  void* moved = __libc_malloc(size);
  if (moved == nullptr) return nullptr;
  memcpy(moved, block, usable);
  wipeAndFree(block);
  return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) {
  std::size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, total);
}

}  // extern "C"

// The C++ library's operator new (all forms) allocates with malloc or aligned_alloc, so free is
// the right counterpart for each of them.
void operator delete(void* block) noexcept { wipeAndFree(block); }
void operator delete[](void* block) noexcept { wipeAndFree(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { wipeAndFree(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { wipeAndFree(block); }
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept { wipeAndFree(block); }
void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept { wipeAndFree(block); }
void operator delete(void* block, std::align_val_t /*alignment*/) noexcept { wipeAndFree(block); }
void operator delete[](void* block, std::align_val_t /*alignment*/) noexcept { wipeAndFree(block); }
void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept { wipeAndFree(block); }
void operator delete[](void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  wipeAndFree(block);
}
void operator delete(void* block, std::align_val_t /*alignment*/, const std::nothrow_t& /*tag*/) noexcept {
  wipeAndFree(block);
}
void operator delete[](void* block, std::align_val_t /*alignment*/, const std::nothrow_t& /*tag*/) noexcept {
  wipeAndFree(block);
}
