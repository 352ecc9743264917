/*
 * Guards the state of the current transfer with one mutex, which is never held while the work
 * itself runs, so begin and cancel can reach a running transfer from another thread. Ids only
 * rise, and start, keepPlan and takePlan throw TransferCancelled for an id that is not the latest
 * or was cancelled.
 */
#include "commands/transfer_session.h"

#include <stdexcept>
#include <string>

namespace zandrel::host {

std::int64_t TransferSession::begin() {
  std::lock_guard lock(mutex_);
  if (running_) running_->cancel();
  plan_.reset();
  currentCancelled_ = false;
  return ++current_;
}

std::shared_ptr<TransferControl> TransferSession::start(std::int64_t id) {
  auto control = std::make_shared<TransferControl>([this](const TransferProgress& progress) {
    events_.emit("transfer_progress", {{"step", std::string(progress.step)},
                                       {"done", progress.done},
                                       {"total", progress.total},
                                       {"text", progressText(progress)}});
  });
  std::lock_guard lock(mutex_);
  // Checked and registered under one lock: a cancel either came earlier and throws here, or comes
  // later and finds the control in running_.
  if (id != current_ || currentCancelled_) throw TransferCancelled();
  running_ = control;
  return control;
}

void TransferSession::finish(const std::shared_ptr<TransferControl>& control) {
  std::lock_guard lock(mutex_);
  // A replaced transfer may finish after its successor has started, so it clears only its own
  // control.
  if (running_ == control) running_.reset();
}

void TransferSession::cancel(std::int64_t id) {
  std::lock_guard lock(mutex_);
  if (id != current_) return;
  currentCancelled_ = true;
  if (running_) running_->cancel();
  plan_.reset();
}

void TransferSession::keepPlan(std::int64_t id, ImportPlan plan) {
  std::lock_guard lock(mutex_);
  // Cancelled while its last items were parsed: the plan is dropped, not kept for later.
  if (id != current_ || currentCancelled_) throw TransferCancelled();
  plan_ = std::make_shared<const ImportPlan>(std::move(plan));
}

std::shared_ptr<const ImportPlan> TransferSession::takePlan(std::int64_t id) {
  std::lock_guard lock(mutex_);
  if (id != current_ || currentCancelled_) throw TransferCancelled();
  return std::exchange(plan_, nullptr);
}

void TransferSession::forgetPlan() {
  std::lock_guard lock(mutex_);
  plan_.reset();
}

std::int64_t TransferSession::keepChosenFile(std::filesystem::path path) {
  std::lock_guard lock(mutex_);
  // Only the latest choice is kept; after choices 1 and 2, chosenFile(1) throws.
  chosenFile_ = {++lastFileId_, std::move(path)};
  return lastFileId_;
}

std::filesystem::path TransferSession::chosenFile(std::int64_t id) const {
  std::lock_guard lock(mutex_);
  if (!chosenFile_ || chosenFile_->first != id) throw std::runtime_error("Choose the file again.");
  return chosenFile_->second;
}

}  // namespace zandrel::host
