/*
 * Thins progress calls down to one listener call per new step or percent, and turns a cancel
 * request into an exception at the next checkpoint.
 */
#include "transfer/transfer_control.h"

namespace zandrel {
namespace {

std::string_view stepLabel(std::string_view step) {
  if (step == transfer_step::Reading) return "Reading the file";
  if (step == transfer_step::DerivingKey) return "Deriving the file key";
  if (step == transfer_step::Encrypting) return "Encrypting";
  if (step == transfer_step::Writing) return "Writing the file";
  if (step == transfer_step::Uploading) return "Uploading";
  if (step == transfer_step::Syncing) return "Syncing";
  return step;
}

}  // namespace

std::string progressText(const TransferProgress& progress) {
  std::string text(stepLabel(progress.step));
  if (progress.total) text += " " + std::to_string(progress.done * 100 / progress.total) + "%";
  return text;
}

void TransferControl::checkpoint(std::string_view step, std::size_t done, std::size_t total) {
  // Tested before the listener, so cancelling also works when nobody is listening.
  if (cancelled_) throw TransferCancelled();
  if (!listener_) return;
  report({step, done, total});
}

void TransferControl::announce(std::string_view step) {
  if (listener_) report({step, 0, 0});
}

void TransferControl::report(const TransferProgress& progress) {
  const std::size_t percent = progress.total ? progress.done * 100 / progress.total : 0;
  // Held during the listener call too, so listeners run one at a time. A listener may call cancel,
  // which takes no lock, but must not report progress on the same control.
  std::lock_guard lock(reportMutex_);
  if (progress.step == lastStep_ && percent == lastPercent_) return;
  lastStep_ = progress.step;
  lastPercent_ = percent;
  listener_(progress);
}

}  // namespace zandrel
