/*
 * Files each pass as a deadline under the active user and the item, and answers later questions by
 * comparing that deadline with the clock. The user comes from a store snapshot taken before the
 * map is locked.
 */
#include "accounts/reprompt_passes.h"

namespace zandrel {

std::string RepromptPasses::activeUserId() const {
  const AppState state = store_.snapshot();
  if (state.status != status::Unlocked || !state.account) return {};
  return state.account->userId;
}

bool RepromptPasses::pass(const std::string& itemId, std::string_view masterPassword) {
  const std::string userId = activeUserId();
  if (userId.empty() || !store_.verifyMasterPassword(masterPassword)) return false;
  std::lock_guard lock(mutex_);
  passUntilMs_[{userId, itemId}] = clock_.nowMs() + kPassMs;
  return true;
}

bool RepromptPasses::passed(const CipherView& item) const {
  if (item.reprompt != CipherRepromptType::Password) return true;
  const std::string userId = activeUserId();
  std::lock_guard lock(mutex_);
  // A closed vault gives an empty user id; pass never files one under that, so the lookup misses.
  const auto found = passUntilMs_.find({userId, item.id});
  return found != passUntilMs_.end() && clock_.nowMs() < found->second;
}

void RepromptPasses::require(const CipherView& item) const {
  if (!passed(item)) throw RepromptRequired();
}

void RepromptPasses::forgetAll() {
  std::lock_guard lock(mutex_);
  passUntilMs_.clear();
}

}  // namespace zandrel
