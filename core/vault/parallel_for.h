#pragma once
// Spreads index-wise work over the cores. Workers take small blocks from a shared counter so
// that uneven items (a login with many fields next to a bare note) keep every core busy; each
// index is handled exactly once and writes only its own slot, so results never depend on timing.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace zandrel {

template <class Work>
void parallelFor(std::size_t count, Work&& work, std::size_t blockSize = 64) {
  const std::size_t blocks = (count + blockSize - 1) / blockSize;
  const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), blocks);
  std::atomic<std::size_t> nextBlock{0};
  std::vector<std::exception_ptr> failures(threads);
  auto run = [&](std::size_t worker) {
    try {
      for (std::size_t block = nextBlock++; block < blocks; block = nextBlock++) {
        const std::size_t end = std::min(count, (block + 1) * blockSize);
        for (std::size_t index = block * blockSize; index < end; ++index) work(worker, index);
      }
    } catch (...) {
      failures[worker] = std::current_exception();
      nextBlock = blocks;
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t worker = 1; worker < threads; ++worker) helpers.emplace_back(run, worker);
  if (threads > 0) run(0);
  for (auto& helper : helpers) helper.join();
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

inline std::size_t parallelWorkerCount() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace zandrel
