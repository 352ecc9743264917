#pragma once
// The vault health state the screen reads: the weak, reused and unsecured reports, worked out for
// the open vault when first read and then kept up with each replacement of it, and the results of
// the last exposed-password check of the vault, which exist only from a finished check until they
// are forgotten.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "health/exposed_password.h"
#include "health/health_reports.h"

namespace zandrel {

struct ExposedProgress {
  std::size_t checked = 0;
  std::size_t total = 0;  // distinct passwords among the candidates
};

// Breach counts above zero, by item id.
using ExposedResults = std::map<std::string, std::uint64_t, std::less<>>;

class VaultHealth {
 public:
  using ProgressSink = std::function<void(const ExposedProgress&)>;

  explicit VaultHealth(const ExposedPasswordCheck& lookup);

  // Called with every vault the store publishes (the empty one when it locks).
  void vaultChanged(std::shared_ptr<const VaultIndex> vault);
  std::shared_ptr<const HealthReports> reports() const;

  // Looks up each distinct candidate password once, one after another, telling `progress` before
  // the first lookup and after each one. A finished check replaces the results; a failure is
  // thrown and a stop returns false, both leaving the earlier results as they were. Throws when a
  // check is already running.
  bool checkExposed(const ProgressSink& progress);
  void stopExposedCheck() { stopRequested_ = true; }
  std::optional<ExposedResults> exposedResults() const;
  // Also stops a running check, whose results then belong to a vault no longer shown.
  void forgetExposedResults();

 private:
  std::uint64_t forgottenCount() const;
  std::optional<ExposedResults> runCheck(const HealthReports& reports, const ProgressSink& progress);

  const ExposedPasswordCheck& lookup_;
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const HealthReports> reports_;
  // The vault published last, while its reports are not yet worked out.
  mutable std::shared_ptr<const VaultIndex> waiting_;
  std::optional<ExposedResults> exposed_;
  std::uint64_t forgotten_ = 0;  // how often the results were forgotten; guarded by mutex_
  std::atomic<bool> checking_{false};
  std::atomic<bool> stopRequested_{false};
};

}  // namespace zandrel
