#pragma once
// Which protected items the user has lately unlocked with the master password. An item whose
// re-prompt is set gives none of its secrets to the window until the master password was typed
// for it, checked here, in the core: a reloaded or crafted page cannot skip the question. A pass
// lasts five minutes and ends with the open vault (lock, logout, a switch to another account).
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "accounts/app_store.h"
#include "platform/clock.h"
#include "vault/cipher_view.h"

namespace zandrel {

// The refusal a command gives for a protected item that was not unlocked; the page asks the
// master password when it sees it.
inline constexpr std::string_view kRepromptRequired =
    "This item is protected. Please verify your master password to continue.";

class RepromptRequired : public std::runtime_error {
 public:
  RepromptRequired() : std::runtime_error(std::string(kRepromptRequired)) {}
};

class RepromptPasses {
 public:
  static constexpr std::int64_t kPassMs = 300'000;

  RepromptPasses(const AppStore& store, const Clock& clock) : store_(store), clock_(clock) {}

  // Checks the master password for the item `itemId` of the open vault; true, and the item
  // unlocked, when it is right.
  bool pass(const std::string& itemId, std::string_view masterPassword);
  // Whether the item's secrets may leave the core now: it asks for no re-prompt, or was unlocked.
  bool passed(const CipherView& item) const;
  // Throws RepromptRequired unless `passed`.
  void require(const CipherView& item) const;
  // Every pass ends; the core calls it when the open vault closes.
  void forgetAll();

 private:
  using Key = std::pair<std::string, std::string>;  // account's user id, item id
  std::string activeUserId() const;

  const AppStore& store_;
  const Clock& clock_;
  mutable std::mutex mutex_;
  std::map<Key, std::int64_t> passUntilMs_;
};

}  // namespace zandrel
