#include "platform/freed_memory.h"

#include <cstdlib>  // names the C library, for the test below

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zandrel {

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace zandrel
