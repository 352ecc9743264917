#pragma once
// The reports of the vault health screen that need no network: weak, reused and unsecured. They
// are worked out from the decrypted vault and name their members by position in its item list,
// so a report never copies a password.
#include <cstddef>
#include <memory>
#include <vector>

#include "generators/password_strength.h"
#include "vault/vault_index.h"

namespace zandrel {

// A login outside the trash with a password the user may see: the only items the password
// reports look at.
bool isHealthCandidate(const CipherView& item);
// An item outside the trash with a website whose scheme is plain http, written in lower case.
bool isUnsecured(const CipherView& item);

struct WeakMember {
  std::size_t position;
  PasswordStrength strength;
};

struct ReusedMember {
  std::size_t position;
  std::size_t count;  // how many candidates share the password, this one included
};

struct HealthReports {
  // What the positions refer to; kept alive with the reports.
  std::shared_ptr<const VaultIndex> vault;
  std::vector<WeakMember> weak;        // lowest score first, the vault's order among equals
  std::vector<ReusedMember> reused;    // the vault's order
  std::vector<std::size_t> unsecured;  // the vault's order
  // The positions of the candidates, in the vault's order.
  std::vector<std::size_t> candidates;
  // Each candidate's strength, in the order of `candidates`; the next computation takes it over
  // for an item whose password, username and name did not change.
  std::vector<PasswordStrength> strengths;
};

// `previous`, when given, lends its strengths to unchanged items, so a change of a few items in a
// large vault costs little more than one comparison per item.
std::shared_ptr<const HealthReports> computeHealthReports(std::shared_ptr<const VaultIndex> vault,
                                                          const HealthReports* previous = nullptr);

}  // namespace zandrel
