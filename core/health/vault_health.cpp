#include "health/vault_health.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zandrel {

VaultHealth::VaultHealth(const ExposedPasswordCheck& lookup)
    : lookup_(lookup),
      reports_(computeHealthReports(std::make_shared<const VaultIndex>(std::make_shared<const VaultData>()))) {}

// Only the store's vault commits call this, one after another. Until the reports are first asked
// for they wait, so an unlock never pays for them. Once asked for, they follow each change, which
// costs about one comparison per unchanged item and keeps no earlier vault alive.
void VaultHealth::vaultChanged(std::shared_ptr<const VaultIndex> vault) {
  std::lock_guard lock(mutex_);
  if (reports_->vault->vault().ciphers.empty()) {
    waiting_ = std::move(vault);
    return;
  }
  waiting_.reset();
  reports_ = computeHealthReports(std::move(vault), reports_.get());
}

std::shared_ptr<const HealthReports> VaultHealth::reports() const {
  std::lock_guard lock(mutex_);
  if (waiting_) reports_ = computeHealthReports(std::exchange(waiting_, nullptr), reports_.get());
  return reports_;
}

bool VaultHealth::checkExposed(const ProgressSink& progress) {
  if (checking_.exchange(true)) throw std::runtime_error("The exposed-password check is already running");
  stopRequested_ = false;
  const std::uint64_t forgottenAtStart = forgottenCount();
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = false; }
  } done{checking_};
  // The vault the check started with stays alive until it ends, so its passwords are read in
  // place and never copied.
  auto results = runCheck(*reports(), progress);
  if (!results) return false;
  std::lock_guard lock(mutex_);
  if (forgotten_ != forgottenAtStart) return false;
  exposed_ = std::move(results);
  return true;
}

std::optional<ExposedResults> VaultHealth::runCheck(const HealthReports& reports, const ProgressSink& progress) {
  const auto& ciphers = reports.vault->vault().ciphers;
  // A password shared by many items costs one request; its answer is kept here for the others.
  std::unordered_map<std::string_view, std::optional<std::uint64_t>> counts;
  for (std::size_t position : reports.candidates) counts.emplace(ciphers[position].login->password, std::nullopt);

  ExposedProgress state{0, counts.size()};
  progress(state);
  ExposedResults results;
  for (std::size_t position : reports.candidates) {
    auto& count = counts.at(ciphers[position].login->password);
    if (!count) {
      if (stopRequested_) return std::nullopt;
      count = lookup_.exposedCount(ciphers[position].login->password);
      ++state.checked;
      progress(state);
    }
    if (*count > 0) results.emplace(ciphers[position].id, *count);
  }
  return results;
}

std::optional<ExposedResults> VaultHealth::exposedResults() const {
  std::lock_guard lock(mutex_);
  return exposed_;
}

void VaultHealth::forgetExposedResults() {
  stopRequested_ = true;
  std::lock_guard lock(mutex_);
  exposed_.reset();
  ++forgotten_;
}

std::uint64_t VaultHealth::forgottenCount() const {
  std::lock_guard lock(mutex_);
  return forgotten_;
}

}  // namespace zandrel
