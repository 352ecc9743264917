#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace zandrel {
namespace {

constexpr std::size_t kBlocks = 20000;
constexpr std::size_t kBlockSize = 4000;

long residentBytes() {
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// A vault's worth of small blocks freed while a later block stays: the allocator keeps the pages
// for itself until they are handed back.
TEST(FreedMemory, FreedSmallBlocksGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
  std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
  for (auto& block : blocks) {
    block = std::make_unique<char[]>(kBlockSize);
    std::memset(block.get(), 1, kBlockSize);
  }
  const auto kept = std::make_unique<char[]>(kBlockSize);
  blocks.clear();
  const long freed = residentBytes();
  returnFreedMemory();
  EXPECT_LT(residentBytes(), freed - static_cast<long>(kBlocks * kBlockSize) / 2);
}

// As the threads that decrypt a vault do: blocks made and freed on a thread of their own, so that
// they end at the free top of that thread's arena, after a block as large as a stored vault has
// come and gone (which is what made the allocator keep such tops).
TEST(FreedMemory, AnotherThreadsFreedBlocksGoBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
  giveFreedMemoryBackAsItGoes();
  long held = 0;
  std::thread([&held] {
    void* volatile large = std::malloc(16 * 1024 * 1024);  // volatile: kept, not optimised away
    std::free(large);
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks / 4);
    for (auto& block : blocks) {
      block = std::make_unique<char[]>(kBlockSize);
      std::memset(block.get(), 1, kBlockSize);
    }
    held = residentBytes();
  }).join();
  returnFreedMemory();
  EXPECT_LT(residentBytes(), held - static_cast<long>(kBlocks / 4 * kBlockSize) / 2);
}

}  // namespace
}  // namespace zandrel
