#pragma once
// The window's one export or import at a time, between the commands that make it up. The page
// opens each with `begin` and names it in every later command, its cancel included, so a cancel
// is honoured whenever it arrives: before the worker has started, while the file is read, during
// the parse or the encryption, or while the parsed items wait for the user's answer. A cancel of
// an earlier transfer never touches a later one. Once an upload has started nothing stops it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "bridge/host_events.h"
#include "transfer/transfer_control.h"
#include "transfer/vault_transfer.h"

namespace zandrel::host {

class TransferSession {
 public:
  explicit TransferSession(HostEvents& events) : events_(events) {}

  // A new transfer, which replaces any earlier one: that one is stopped where the core still
  // allows it, and its waiting import is forgotten.
  std::int64_t begin();

  // Runs `work` for transfer `id` with a control that reports to the page and that `cancel`
  // stops. Throws TransferCancelled at once when that transfer was already cancelled or
  // replaced.
  template <class Work>
  auto run(std::int64_t id, Work&& work) {
    const std::shared_ptr<TransferControl> control = start(id);
    struct Finished {
      TransferSession& session;
      const std::shared_ptr<TransferControl>& control;
      ~Finished() { session.finish(control); }
    } finished{*this, control};
    return work(*control);
  }

  // Stops transfer `id` and drops its waiting import; nothing for an earlier transfer's id.
  void cancel(std::int64_t id);

  void keepPlan(std::int64_t id, ImportPlan plan);
  // The waiting import of transfer `id`, taken so that it is uploaded at most once.
  std::shared_ptr<const ImportPlan> takePlan(std::int64_t id);
  // The parsed items are decrypted data: they go when the key ring does.
  void forgetPlan();

  // The page names a chosen file by a number, never by its path, so it cannot make the host read
  // any file but the one the user picked.
  std::int64_t keepChosenFile(std::filesystem::path path);
  std::filesystem::path chosenFile(std::int64_t id) const;

 private:
  std::shared_ptr<TransferControl> start(std::int64_t id);
  void finish(const std::shared_ptr<TransferControl>& control);

  HostEvents& events_;
  mutable std::mutex mutex_;
  std::int64_t current_ = 0;
  bool currentCancelled_ = false;
  std::shared_ptr<TransferControl> running_;
  std::shared_ptr<const ImportPlan> plan_;  // always the current transfer's
  std::optional<std::pair<std::int64_t, std::filesystem::path>> chosenFile_;
  std::int64_t lastFileId_ = 0;
};

}  // namespace zandrel::host
