// Every heap block the program's C++ code frees is wiped first. Decrypted values, keys and the
// JSON built from them pass through std::string, nlohmann::json and containers all over the
// code; a wiping allocator on a few chosen types cannot reach them all (a short string's inline
// buffer inside a heap object, a copy a library makes), but every one of them is freed through
// operator delete. Linked into the programs themselves (not the core library), so that it is
// always in effect and replaces the standard library's definitions in every form.
#include <malloc.h>
#include <string.h>

#include <cstdlib>
#include <new>

namespace {

void wipeAndFree(void* block) noexcept {
  if (block == nullptr) return;
  // The usable size covers the whole block, also what the caller never asked for but a string
  // may have written into while it grew.
  explicit_bzero(block, malloc_usable_size(block));
  std::free(block);
}

}  // namespace

// The standard library's operator new (all forms) allocates with malloc or aligned_alloc, so
// free is the right counterpart for each of them.
void operator delete(void* block) noexcept { wipeAndFree(block); }
void operator delete[](void* block) noexcept { wipeAndFree(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { wipeAndFree(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { wipeAndFree(block); }
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept { wipeAndFree(block); }
void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept { wipeAndFree(block); }
void operator delete(void* block, std::align_val_t /*alignment*/) noexcept { wipeAndFree(block); }
void operator delete[](void* block, std::align_val_t /*alignment*/) noexcept { wipeAndFree(block); }
void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  wipeAndFree(block);
}
void operator delete[](void* block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  wipeAndFree(block);
}
void operator delete(void* block, std::align_val_t /*alignment*/, const std::nothrow_t& /*tag*/) noexcept {
  wipeAndFree(block);
}
void operator delete[](void* block, std::align_val_t /*alignment*/, const std::nothrow_t& /*tag*/) noexcept {
  wipeAndFree(block);
}
