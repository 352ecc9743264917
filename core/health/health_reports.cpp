/*
 * Computes the weak, reused and unsecured reports from one decrypted vault. A single pass collects
 * the positions of password candidates and of unsecured items; strengths are then worked out in
 * parallel, and the weak and reused lists are derived from the candidates. Strengths from an
 * earlier computation are taken over where nothing that affects them has changed. The finished
 * reports hold the vault, so their positions stay meaningful.
 */
#include "health/health_reports.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "vault/parallel_for.h"

namespace zandrel {
namespace {

constexpr int kGoodScore = 3;
constexpr std::string_view kPlainHttp = "http://";

// Only for candidates: the login is dereferenced without a check, which isHealthCandidate has
// already made.
const std::string& passwordOf(const CipherView& item) { return item.login->password; }

// These must be exactly the inputs given to passwordStrength below. An input added there but not
// here would let an outdated strength be taken over.
bool sameStrengthInputs(const CipherView& a, const CipherView& b) {
  return passwordOf(a) == passwordOf(b) && a.login->username == b.login->username && a.name == b.name;
}

// The strength each candidate of `previous` had, by item id.
std::unordered_map<std::string_view, std::size_t> previousCandidates(const HealthReports* previous) {
  // The values index `candidates` and `strengths` of the previous reports, not its vault. The keys
  // view ids inside that vault, so the map must not outlive it.
  std::unordered_map<std::string_view, std::size_t> byId;
  if (previous == nullptr) return byId;
  const auto& ciphers = previous->vault->vault().ciphers;
  byId.reserve(previous->candidates.size());
  for (std::size_t i = 0; i < previous->candidates.size(); ++i) byId.emplace(ciphers[previous->candidates[i]].id, i);
  return byId;
}

std::vector<PasswordStrength> strengthsOf(const std::vector<CipherView>& ciphers,
                                          const std::vector<std::size_t>& candidates, const HealthReports* previous) {
  const auto earlier = previousCandidates(previous);
  // Sized beforehand so that each parallel step writes only its own slot and needs no lock; the
  // map is only read meanwhile.
  std::vector<PasswordStrength> strengths(candidates.size());
  parallelFor(candidates.size(), [&](std::size_t, std::size_t i) {
    const CipherView& item = ciphers[candidates[i]];
    if (const auto found = earlier.find(item.id); found != earlier.end()) {
      const CipherView& before = previous->vault->vault().ciphers[previous->candidates[found->second]];
      if (sameStrengthInputs(item, before)) {
        strengths[i] = previous->strengths[found->second];
        return;
      }
    }
    strengths[i] = passwordStrength(passwordOf(item), {item.login->username, item.name});
  });
  return strengths;
}

std::vector<WeakMember> weakMembers(const HealthReports& reports) {
  std::vector<WeakMember> weak;
  for (std::size_t i = 0; i < reports.candidates.size(); ++i) {
    if (reports.strengths[i].score < kGoodScore) weak.push_back({reports.candidates[i], reports.strengths[i]});
  }
  // Has to be stable: scores 2, 0, 2 at positions 0, 1, 2 come out as positions 1, 0, 2, keeping
  // the vault's order among equals.
  std::stable_sort(weak.begin(), weak.end(),
                   [](const WeakMember& a, const WeakMember& b) { return a.strength.score < b.strength.score; });
  return weak;
}

std::vector<ReusedMember> reusedMembers(const std::vector<CipherView>& ciphers,
                                        const std::vector<std::size_t>& candidates) {
  // Counting must finish before members are picked, or the first item of a group would seem
  // unique. For passwords A, B, A the members are positions 0 and 2, each with count 2. The keys
  // are views into the vault, not copies.
  std::unordered_map<std::string_view, std::size_t> uses;
  uses.reserve(candidates.size());
  for (std::size_t position : candidates) ++uses[passwordOf(ciphers[position])];
  std::vector<ReusedMember> reused;
  for (std::size_t position : candidates) {
    const std::size_t count = uses[passwordOf(ciphers[position])];
    if (count > 1) reused.push_back({position, count});
  }
  return reused;
}

}  // namespace

bool isHealthCandidate(const CipherView& item) {
  return !item.inTrash() && item.type == CipherType::Login && item.login && !item.login->password.empty() &&
         item.viewPassword;
}

// Neither the type nor the right to see the password matters here, and one matching website is
// enough.
bool isUnsecured(const CipherView& item) {
  if (item.inTrash() || !item.login) return false;
  return std::any_of(item.login->uris.begin(), item.login->uris.end(),
                     [](const LoginUriView& uri) { return uri.uri.starts_with(kPlainHttp); });
}

std::shared_ptr<const HealthReports> computeHealthReports(std::shared_ptr<const VaultIndex> vault,
                                                          const HealthReports* previous) {
  auto reports = std::make_shared<HealthReports>();
  const auto& ciphers = vault->vault().ciphers;
  for (std::size_t position = 0; position < ciphers.size(); ++position) {
    if (isHealthCandidate(ciphers[position])) reports->candidates.push_back(position);
    if (isUnsecured(ciphers[position])) reports->unsecured.push_back(position);
  }
  // The order matters: strengths follow the candidates, and the weak list reads both. The vault
  // pointer is moved last, after everything that reads through it.
  reports->strengths = strengthsOf(ciphers, reports->candidates, previous);
  reports->weak = weakMembers(*reports);
  reports->reused = reusedMembers(ciphers, reports->candidates);
  reports->vault = std::move(vault);
  return reports;
}

}  // namespace zandrel
