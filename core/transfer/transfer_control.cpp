/*
 * Passes progress to the listener when the step or whole percent differs from the last report,
 * after checkpoint has checked for a cancel.
 */
#include "transfer/transfer_control.h"

namespace zandrel {

void TransferControl::checkpoint(std::string_view step, std::size_t done, std::size_t total) {
  if (cancelled_) throw TransferCancelled();
  if (!listener_) return;
  report({step, done, total});
}

void TransferControl::announce(std::string_view step) {
  if (listener_) report({step, 0, 0});
}

void TransferControl::report(const TransferProgress& progress) {
  const std::size_t percent = progress.total ? progress.done * 100 / progress.total : 0;
  // The listener runs under this lock, so it must not report through the same control.
  std::lock_guard lock(reportMutex_);
  if (progress.step == lastStep_ && percent == lastPercent_) return;
  lastStep_ = progress.step;
  lastPercent_ = percent;
  listener_(progress);
}

}  // namespace zandrel
