// What a freed block holds afterwards is read through /proc/self/mem, the way a memory dump
// would see it, rather than through the freed pointer. The allocator keeps its own list pointers
// in the first bytes of a free block; everything after them must be zero.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

// glibc's free list link and its double-free check sit in the first two words of a free block.
constexpr std::size_t kAllocatorWords = 2 * sizeof(void*);

struct FreedBlock {
  const void* address;
  std::size_t size;
};

// Also keeps the compiler from dropping the writes to a block as dead before its delete.
FreedBlock blockOf(const void* address) {
  asm volatile("" : : "r"(address) : "memory");
  return {address, malloc_usable_size(const_cast<void*>(address))};
}

// Read into a buffer that exists before the free: a new one could be the freed block itself.
std::string_view contentsAfterFree(FreedBlock block) {
  static std::array<char, 4096> bytes;
  EXPECT_LE(block.size, bytes.size());
  const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  EXPECT_NE(memory, -1);
  const auto read =
      pread(memory, bytes.data(), block.size, static_cast<off_t>(reinterpret_cast<std::uintptr_t>(block.address)));
  close(memory);
  EXPECT_EQ(read, static_cast<ssize_t>(block.size));
  return {bytes.data(), block.size};
}

std::size_t nonZeroBytesAfterHeader(FreedBlock block) {
  const auto bytes = contentsAfterFree(block).substr(kAllocatorWords);
  return static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char byte) { return byte != 0; }));
}

const std::string kSecret(200, 'S');

TEST(WipingDelete, EveryFormOfDeleteWipesTheWholeBlock) {
  {
    auto* array = new char[300];
    std::fill_n(array, 300, 'S');
    const FreedBlock block = blockOf(array);
    delete[] array;
    EXPECT_EQ(nonZeroBytesAfterHeader(block), 0u) << "delete[]";
  }
  {
    auto* text = new std::string(kSecret);
    const FreedBlock buffer = blockOf(text->data());
    delete text;
    EXPECT_EQ(nonZeroBytesAfterHeader(buffer), 0u) << "a string's buffer, freed by the library's own code";
  }
  {
    struct alignas(64) Aligned {
      char bytes[192];
    };
    auto* aligned = new Aligned;
    std::fill_n(aligned->bytes, sizeof(aligned->bytes), 'S');
    const FreedBlock block = blockOf(aligned);
    delete aligned;
    EXPECT_EQ(nonZeroBytesAfterHeader(block), 0u) << "aligned delete";
  }
}

TEST(WipingFree, FreeAndAMovingReallocWipeTheBlockLeft) {
  {
    auto* block = static_cast<char*>(std::malloc(500));
    std::fill_n(block, 500, 'S');
    const FreedBlock freed = blockOf(block);
    std::free(block);
    EXPECT_EQ(nonZeroBytesAfterHeader(freed), 0u) << "free";
  }
  {
    auto* block = static_cast<char*>(std::malloc(64));
    std::fill_n(block, 64, 'S');
    const FreedBlock old = blockOf(block);
    // Something in between keeps the block from growing where it is.
    void* neighbour = std::malloc(64);
    auto* grown = static_cast<char*>(std::realloc(block, 4000));
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(static_cast<const void*>(grown), old.address);
    EXPECT_EQ(std::count(grown, grown + 64, 'S'), 64) << "the contents moved along";
    EXPECT_EQ(nonZeroBytesAfterHeader(old), 0u) << "the block realloc left";
    std::free(grown);
    std::free(neighbour);
  }
}

TEST(WipingDelete, ShortStringsInsideHeapObjectsAreWipedWithTheObject) {
  // A short string keeps its characters inside the object itself, never in a block of its own.
  struct Row {
    std::string name;
    std::string password;
  };
  auto row = std::make_unique<Row>(Row{"Wi-Fi", "hunter2"});
  ASSERT_EQ(static_cast<const void*>(row->password.data()),
            static_cast<const void*>(reinterpret_cast<const char*>(&row->password) + 2 * sizeof(void*)));
  const FreedBlock block = blockOf(row.get());
  row.reset();
  const auto left = contentsAfterFree(block);
  EXPECT_EQ(left.find("hunter2"), std::string::npos);
  EXPECT_EQ(left.find("Wi-Fi"), std::string::npos);
}

TEST(WipingDelete, OldBuffersOfAGrowingStringAreWiped) {
  std::string growing(40, 'S');
  const FreedBlock first = blockOf(growing.data());
  growing.append(kSecret);
  ASSERT_NE(static_cast<const void*>(growing.data()), first.address);
  EXPECT_EQ(nonZeroBytesAfterHeader(first), 0u);
}

}  // namespace
