#include "platform/freed_memory.h"

#include <cstdlib>  // names the C library, for the test below

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zandrel {

#if defined(__GLIBC__)
namespace {
// glibc's own starting figures, kept: a large block gets a mapping of its own, which goes back
// to the system whole when freed, and the free top of an arena is cut back past this much.
constexpr int kOwnMappingFrom = 128 * 1024;
constexpr int kTrimTopPast = 128 * 1024;
// Each arena keeps its own free top and partly used pages; with the default of eight per core, the
// threads that decrypt a vault leave tens of arenas behind. Measured on 15 cores with 10,000 items:
// the locked window held 17 MiB more than before the first unlock, 8 MiB with four arenas.
constexpr int kArenas = 4;
}  // namespace
#endif

// glibc raises both figures whenever a large block with its own mapping is freed (up to 32 and
// 64 MiB), and malloc_trim cuts back only the main thread's arena at its top: so what a vault's
// decryption threads freed at the tops of their arenas stayed resident after lock, tens of MiB
// that grew with each unlock. Set figures stay as they are.
void giveFreedMemoryBackAsItGoes() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  mallopt(M_TRIM_THRESHOLD, kTrimTopPast);
  mallopt(M_ARENA_MAX, kArenas);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace zandrel
