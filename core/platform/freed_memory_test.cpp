#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace zandrel {
namespace {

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
  constexpr std::size_t kBlocks = 20000;
  constexpr std::size_t kBlockSize = 4000;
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

}  // namespace
}  // namespace zandrel
