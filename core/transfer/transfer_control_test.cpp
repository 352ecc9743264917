// The progress a user reads, and how often the front end is told.
#include "transfer/transfer_control.h"

#include <gtest/gtest.h>

#include <vector>

namespace zandrel {
namespace {

TEST(TransferProgress, IsWordedWithAPercentageWhereTheSizeIsKnown) {
  EXPECT_EQ(progressText({transfer_step::Encrypting, 2, 5}), "Encrypting 40%");
  // 99.99 percent is rounded down, so 100% is not shown before the work is done.
  EXPECT_EQ(progressText({transfer_step::Reading, 9999, 10000}), "Reading the file 99%");
  EXPECT_EQ(progressText({transfer_step::DerivingKey, 0, 0}), "Deriving the file key");
  EXPECT_EQ(progressText({transfer_step::Uploading, 0, 0}), "Uploading");
}

TEST(TransferProgress, TellsOfEachStepAndEachPercentOnlyOnce) {
  std::vector<std::string> told;
  TransferControl control([&](const TransferProgress& progress) { told.push_back(progressText(progress)); });
  // 300 steps give done / 3 percent, so each value from 0 to 99 comes up three times and is told
  // once: 100 messages, and the announced upload makes 101.
  for (std::size_t done = 0; done < 300; ++done) control.checkpoint(transfer_step::Encrypting, done, 300);
  control.announce(transfer_step::Uploading);
  ASSERT_EQ(told.size(), 101u);
  EXPECT_EQ(told.front(), "Encrypting 0%");
  EXPECT_EQ(told[99], "Encrypting 99%");
  EXPECT_EQ(told.back(), "Uploading");
  // The listener has already been told of other steps; the cancel flag alone makes the next
  // checkpoint throw.
  control.cancel();
  EXPECT_THROW(control.checkpoint(transfer_step::Encrypting, 0, 1), TransferCancelled);
}

}  // namespace
}  // namespace zandrel
