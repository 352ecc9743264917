#include "webkit_wiped_heap.h"

#include <JavaScriptCore/JSStringRef.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

constexpr const char* kWebKitSystemHeap = "Malloc";

// Until main settles it, the variable reads as set. Setting it for real before the libraries
// start cannot work: the C library's own start-up resets the environment to what the kernel
// passed, and WebKit's start-up runs after that and reads the variable there. Only one thread
// exists before main.
std::atomic<bool> gSettled{false};

// Large enough that nothing else this process allocates meanwhile could stand for it.
constexpr std::size_t kProbeBytes = std::size_t{256} << 10;

std::size_t cHeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

// The program's definition takes the place of the C library's for every library it loads.
extern "C" char* getenv(const char* name) {
  if (!gSettled.load(std::memory_order_relaxed) && std::strcmp(name, kWebKitSystemHeap) == 0) {
    return const_cast<char*>("1");
  }
  const std::size_t length = std::strlen(name);
  if (length == 0) return nullptr;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
  }
  return nullptr;
}

namespace zandrel::host {

bool webKitAllocatesFromTheCHeap() {
  // Made before measuring: the text is our own allocation, its copy in the string is WebKit's.
  const std::string text(kProbeBytes, 'x');
  const std::size_t before = cHeapInUse();
  JSStringRef copy = JSStringCreateWithUTF8CString(text.c_str());
  const std::size_t during = cHeapInUse();
  JSStringRelease(copy);
  return during >= before + kProbeBytes;
}

bool settleWebKitOnTheWipedHeap() {
  gSettled.store(true, std::memory_order_relaxed);
  return webKitAllocatesFromTheCHeap();
}

}  // namespace zandrel::host
