/*
 * Applies a checked patch in a fixed order: saved locally, committed to the state, then, if it
 * names the timeout, the account's automatic-unlock key is set or cleared. vaultOpened sets that
 * key when a vault opens under Never.
 */
#include "accounts/settings_actions.h"

#include <stdexcept>

namespace zandrel {

SettingsActions::SettingsActions(AppStore& store) : store_(store) { store_.addLifecycleListener(*this); }

void SettingsActions::updateSettings(const nlohmann::json& patch) {
  if (auto problem = settingsPatchProblem(patch)) throw std::invalid_argument(*problem);
  Settings next = store_.snapshot().settings.patched(patch);
  store_.local().saveSettings(next);
  store_.commit({field::Settings}, [&](AppState& state) { state.settings = next; });

  if (!patch.contains("vaultTimeout")) return;
  auto ring = store_.snapshot().ring;
  std::optional<SecureString> key;
  // Without a key ring, choosing Never stores no key yet; vaultOpened supplies it at the next
  // unlock by password or PIN.
  if (next.vaultTimeout() == vault_timeout::Never && ring) key = SecureString(ring->userKey.toB64().c_str());
  store_.updateAccount([&](AccountRecord& account) { account.autoUnlockKey = key; });
}

// An unlock with the automatic key itself has nothing new to keep.
void SettingsActions::vaultOpened(const AccountRecord&, const SymmetricKey& userKey, UnlockMethod method) {
  if (method == UnlockMethod::AutomaticKey) return;
  if (store_.snapshot().settings.vaultTimeout() != vault_timeout::Never) return;
  store_.updateAccount([&](AccountRecord& record) { record.autoUnlockKey = SecureString(userKey.toB64().c_str()); });
}

}  // namespace zandrel
