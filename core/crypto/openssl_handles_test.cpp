// The per-thread contexts keep a key between calls; a lock must reach them on every thread,
// including pool threads that are alive but idle at that moment.
#include "crypto/openssl_handles.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "crypto/aes_cbc.h"
#include "crypto/digest.h"

namespace zandrel {
namespace {

const Bytes kKey(32, 0x42);
const Bytes kIv(16, 0x07);

TEST(ThreadContexts, ForgettingReachesIdleThreadsAndLaterCallsStillWork) {
  openssl::forgetThreadKeys();
  std::mutex mutex;
  std::condition_variable changed;
  bool keyed = false;
  bool forgotten = false;
  Bytes sealedBefore;
  Bytes sealedAfter;
  std::thread worker([&] {
    sealedBefore = aesCbcEncrypt(bytesOf("a secret"), kIv, kKey);
    hmac(kKey, bytesOf("a secret"), HashAlgorithm::Sha256);
    {
      std::unique_lock lock(mutex);
      keyed = true;
      changed.notify_all();
      changed.wait(lock, [&] { return forgotten; });
    }
    sealedAfter = aesCbcEncrypt(bytesOf("a secret"), kIv, kKey);
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return keyed; });
  }
  hmac(kKey, bytesOf("on this thread too"), HashAlgorithm::Sha1);
  EXPECT_EQ(openssl::keyedThreadContexts(), 3u);

  openssl::forgetThreadKeys();
  EXPECT_EQ(openssl::keyedThreadContexts(), 0u);
  {
    std::lock_guard lock(mutex);
    forgotten = true;
  }
  changed.notify_all();
  worker.join();
  EXPECT_EQ(sealedAfter, sealedBefore);
  EXPECT_EQ(aesCbcDecrypt(sealedAfter, kIv, kKey), bytesOf("a secret"));
}

}  // namespace
}  // namespace zandrel
