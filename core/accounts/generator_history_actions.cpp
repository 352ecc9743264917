/*
 * Loads the generator history when a vault opens, and rewrites the encrypted copy on each added
 * value. Storage holds the lasting copy and the application state the one in use; add and clear
 * change storage first and then commit the same result to the state. The constructor registers for
 * the store's lifecycle events, through which vaultOpening is called.
 */
#include "accounts/generator_history_actions.h"

#include <chrono>

#include "crypto/enc_string.h"

namespace zandrel {

GeneratorHistoryActions::GeneratorHistoryActions(AppStore& store) : store_(store) {
  store_.addLifecycleListener(*this);
}

std::function<void(AppState&)> GeneratorHistoryActions::vaultOpening(const AccountRecord& account,
                                                                     const SymmetricKey& userKey, UnlockMethod) {
  // The history is read and decrypted here, while the function is built; running it later only
  // assigns the result to the state.
  return [history = load(account, userKey)](AppState& state) { state.generatorHistory = history; };
}

GeneratorHistory GeneratorHistoryActions::load(const AccountRecord& account, const SymmetricKey& userKey) {
  GeneratorHistory history;
  if (auto stored = store_.local().generatorHistory(account.userId)) {
    try {
      history = generatorHistoryFromJson(nlohmann::json::parse(decryptText(*stored, userKey)));
    } catch (const std::exception&) {
      history.clear();  // unreadable history starts afresh
    }
  }
  // The exchange lets one caller through per run of the app, even if two vaults open at once, so
  // the old history goes to a single account.
  if (!legacyHistoryChecked_.exchange(true)) {
    if (auto legacy = store_.local().legacyGeneratorHistory()) {
      // With exceptions off, malformed text gives a discarded value instead of throwing, so it
      // cannot stop the vault from opening at this step.
      auto earlier = generatorHistoryFromJson(nlohmann::json::parse(*legacy, nullptr, false));
      history = mergeGeneratorHistory(history, earlier);
      // Saved before the old copy is removed: a failure in between leaves the entries stored twice
      // rather than lost.
      save(account.userId, userKey, history);
      store_.local().removeLegacyGeneratorHistory();
    }
  }
  return history;
}

void GeneratorHistoryActions::save(const std::string& userId, const SymmetricKey& userKey,
                                   const GeneratorHistory& history) {
  store_.local().setGeneratorHistory(userId, encryptText(generatorHistoryToJson(history).dump(), userKey));
}

void GeneratorHistoryActions::add(std::string_view value) {
  auto ring = store_.requireKeyRing();
  auto account = store_.activeAccount();
  if (!account) return;
  auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(store_.clock().nowMs()));
  auto history = addGeneratorHistoryEntry(store_.snapshot().generatorHistory, value, now);
  save(account->userId, ring->userKey, history);
  store_.commit({field::GeneratorHistory}, [&](AppState& state) { state.generatorHistory = std::move(history); });
}

void GeneratorHistoryActions::clear() {
  // Removing the stored history needs no key. The state is emptied even when no account is active.
  if (auto account = store_.activeAccount()) store_.local().setGeneratorHistory(account->userId, std::nullopt);
  store_.commit({field::GeneratorHistory}, [](AppState& state) { state.generatorHistory.clear(); });
}

}  // namespace zandrel
