// A cancel reaches the transfer it names at every moment before the upload: before the worker has
// started, while it works (from another thread), and while the parsed items wait for the user's
// answer; and it never reaches a later transfer.
#include "commands/transfer_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zandrel::host {
namespace {

ImportPlan somePlan() { return ImportPlan{"user", ImportResult{}, std::nullopt}; }

// Without a page, progress events are dropped; but each is delivered on the UI thread later,
// when a later test runs its main loop, so the events object outlives every test.
HostEvents& pagelessEvents() {
  static HostEvents events;
  return events;
}

class TransferSessionTest : public ::testing::Test {
 protected:
  TransferSession session_{pagelessEvents()};
};

TEST_F(TransferSessionTest, ACancelBeforeTheWorkerStartsStopsItBeforeAnyWork) {
  const std::int64_t id = session_.begin();
  session_.cancel(id);
  bool worked = false;
  EXPECT_THROW(session_.run(id, [&](TransferControl&) { return worked = true; }), TransferCancelled);
  EXPECT_FALSE(worked);
  EXPECT_THROW(session_.takePlan(id), TransferCancelled);
}

TEST_F(TransferSessionTest, ACancelFromAnotherThreadStopsTheRunningWorkAtItsNextStep) {
  const std::int64_t id = session_.begin();
  std::atomic<bool> started = false;
  std::thread canceller([&] {
    while (!started) std::this_thread::yield();
    session_.cancel(id);
  });
  EXPECT_THROW(session_.run(id,
                            [&](TransferControl& control) {
                              for (std::size_t step = 0;; ++step) {
                                control.checkpoint(transfer_step::Encrypting, step, 0);
                                started = true;
                              }
                              return 0;
                            }),
               TransferCancelled);
  canceller.join();
}

TEST_F(TransferSessionTest, AWaitingImportIsDroppedByItsCancelAndUploadedAtMostOnce) {
  std::int64_t id = session_.begin();
  session_.keepPlan(id, somePlan());
  session_.cancel(id);
  EXPECT_THROW(session_.takePlan(id), TransferCancelled);

  id = session_.begin();
  session_.keepPlan(id, somePlan());
  EXPECT_NE(session_.takePlan(id), nullptr);
  EXPECT_EQ(session_.takePlan(id), nullptr);

  // Cancelled while its last items were parsed: nothing is kept to wait.
  id = session_.begin();
  session_.cancel(id);
  EXPECT_THROW(session_.keepPlan(id, somePlan()), TransferCancelled);
}

TEST_F(TransferSessionTest, AnEarlierTransfersCancelLeavesTheLaterOneAlone) {
  const std::int64_t first = session_.begin();
  const std::int64_t second = session_.begin();
  EXPECT_NE(first, second);
  session_.cancel(first);
  EXPECT_EQ(session_.run(second,
                         [](TransferControl& control) {
                           control.checkpoint(transfer_step::Reading, 0, 0);
                           return 7;
                         }),
            7);
  // A new transfer replaces the earlier one, whose commands then stop.
  EXPECT_THROW(session_.run(first, [](TransferControl&) { return 0; }), TransferCancelled);
}

TEST_F(TransferSessionTest, BeginningAnotherTransferStopsTheOneStillRunning) {
  const std::int64_t id = session_.begin();
  EXPECT_THROW(session_.run(id,
                            [&](TransferControl& control) {
                              session_.begin();
                              control.checkpoint(transfer_step::Writing, 0, 0);
                              return 0;
                            }),
               TransferCancelled);
}

}  // namespace
}  // namespace zandrel::host
