/*
 * Maps accounts, settings and per-account values onto string keys in Storage, and keeps tokens,
 * auto-unlock keys and two-factor tokens in the SecretStore. Accounts live in one JSON object
 * keyed by user id. Every read of accounts passes through readAccountMap, which also moves data
 * from older layouts to its present place, and withSecrets then adds the secrets to each record.
 * Changes to the map read it, alter it and write it back whole, under accountsMutex_.
 */
#include "accounts/local_state.h"

#include <charconv>

namespace zandrel {

namespace storage_key {
std::string encPin(std::string_view userId) { return "qv.encPin." + std::string(userId); }
std::string failedPinAttempts(std::string_view userId) { return "qv.pinFailures." + std::string(userId); }
std::string generatorHistory(std::string_view userId) { return "qv.generatorHistory." + std::string(userId); }
std::string sync(std::string_view userId) { return "qv.sync." + std::string(userId); }
std::string twoFactorToken(std::string_view email) { return "qv.2fa." + std::string(email); }
}  // namespace storage_key

namespace {

// Must stay equal to the prefix that storage_key::twoFactorToken builds, or the migration misses
// those entries.
constexpr std::string_view TWO_FACTOR_PREFIX = "qv.2fa.";

// Missing text and malformed JSON both come back as no value, so callers treat damaged storage
// like absent storage.
std::optional<nlohmann::ordered_json> parseJson(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto parsed = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::string tokensToText(const Tokens& tokens) {
  return nlohmann::json{{"accessToken", std::string(tokens.accessToken)},
                        {"refreshToken", std::string(tokens.refreshToken)}}
      .dump();
}

// The access token is required; without it there are no tokens at all. A missing refresh token is
// merely left unset.
std::optional<Tokens> tokensFromJson(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  auto access = value.find("accessToken");
  auto refresh = value.find("refreshToken");
  if (access == value.end() || !access->is_string()) return std::nullopt;
  Tokens tokens;
  tokens.accessToken = access->get<std::string>().c_str();
  if (refresh != value.end() && refresh->is_string()) tokens.refreshToken = refresh->get<std::string>().c_str();
  return tokens;
}

}  // namespace

LocalState::LocalState(Storage& storage, SecretStore& secrets) : storage_(storage), secrets_(secrets) {}

void LocalState::migrateSecrets() {
  readAccountMap();  // moves secrets found inside stored records
  for (const auto& key : storage_.keysWithPrefix(TWO_FACTOR_PREFIX)) {
    if (auto value = storage_.get(key)) {
      secrets_.put({std::string(secret_kind::TwoFactorToken), key.substr(TWO_FACTOR_PREFIX.size())}, *value);
    }
    storage_.remove(key);
  }
}

Settings LocalState::loadSettings() {
  auto stored = parseJson(storage_.get(storage_key::Settings));
  // Missing or unreadable settings give the defaults.
  return stored ? Settings::fromStored(*stored) : Settings();
}

void LocalState::saveSettings(const Settings& settings) { storage_.set(storage_key::Settings, settings.json().dump()); }

// Returns the stored accounts after moving old layouts over; once that is done, later reads write
// nothing. saveAccount and removeStoredAccount call this while holding accountsMutex_, so the
// mutex has to be one the same thread can lock again.
nlohmann::ordered_json LocalState::readAccountMap() {
  std::lock_guard lock(accountsMutex_);
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  // Collected so that the moved values and the new map go to storage in one write call.
  std::vector<StorageWrite> writes;
  if (auto stored = storage_.get(storage_key::Accounts)) {
    auto parsed = parseJson(stored);
    // Unreadable text leaves the map empty, and this read does not overwrite what is stored. The
    // single-account entry is looked at only when there is no account map at all.
    if (parsed && parsed->is_object()) map = std::move(*parsed);
  } else if (auto legacy = parseJson(storage_.get(storage_key::LegacyAccount)); legacy && legacy->is_object()) {
    auto userId = legacy->value("userId", std::string());
    if (!userId.empty()) {
      map[userId] = std::move(*legacy);
      // The account from the old single-account layout also becomes the active one.
      writes.push_back({std::string(storage_key::ActiveUserId), userId});
    }
    // An entry without a value is a removal. The old record goes even when it had no user id and
    // nothing could be taken from it.
    writes.push_back({std::string(storage_key::LegacyAccount), std::nullopt});
  }

  // Values that earlier versions kept inside the record move to their own places.
  bool changed = !writes.empty();
  for (auto& [userId, record] : map.items()) {
    if (!record.is_object()) continue;
    if (auto sync = record.find("sync"); sync != record.end()) {
      // A sync answer already under its own key wins over the copy inside the record, which is
      // then just dropped.
      if (sync->is_object() && !storage_.get(storage_key::sync(userId))) {
        writes.push_back({storage_key::sync(userId), sync->dump()});
      }
      record.erase(sync);
      changed = true;
    }
    if (auto tokens = record.find("tokens"); tokens != record.end()) {
      // The secret store gets the tokens before the map without them is written below. If the work
      // stops in between, the record still has them and the next read moves them again. The
      // auto-unlock key follows the same order.
      if (auto parsed = tokensFromJson(*tokens)) saveTokens(userId, parsed);
      record.erase(tokens);
      changed = true;
    }
    if (auto key = record.find("autoUnlockKey"); key != record.end()) {
      if (key->is_string()) saveAutoUnlockKey(userId, SecureString(key->get<std::string>().c_str()));
      record.erase(key);
      changed = true;
    }
  }
  if (changed) {
    writes.push_back({std::string(storage_key::Accounts), map.dump()});
    storage_.write(writes);
  }
  return map;
}

void LocalState::writeAccountMap(const nlohmann::ordered_json& map) { storage_.set(storage_key::Accounts, map.dump()); }

// Completes a record with what the secret store holds for its user id. The auto-unlock key is
// overwritten in any case, and so becomes empty when none is stored; tokens are replaced only when
// their stored text parses.
AccountRecord LocalState::withSecrets(AccountRecord account) {
  if (auto tokens = secrets_.get({std::string(secret_kind::Tokens), account.userId})) {
    auto parsed = parseJson(std::string(tokens->begin(), tokens->end()));
    if (parsed) account.tokens = tokensFromJson(*parsed);
  }
  account.autoUnlockKey = secrets_.get({std::string(secret_kind::AutoUnlockKey), account.userId});
  return account;
}

std::vector<AccountRecord> LocalState::loadAccounts() {
  std::vector<AccountRecord> accounts;
  // Held in a variable because the records in the loop refer into it; items() on a temporary map
  // would leave them dangling.
  const auto map = readAccountMap();
  for (const auto& [userId, record] : map.items()) {
    try {
      accounts.push_back(withSecrets(accountFromJson(record)));
    } catch (const std::invalid_argument&) {
      // A damaged entry is skipped; the next write of the map drops it.
    }
  }
  return accounts;
}

// A damaged record looks the same to the caller as an account that is not there.
std::optional<AccountRecord> LocalState::loadAccount(const std::string& userId) {
  auto map = readAccountMap();
  auto it = map.find(userId);
  if (it == map.end()) return std::nullopt;
  try {
    return withSecrets(accountFromJson(*it));
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

std::optional<AccountRecord> LocalState::loadActiveAccount() {
  auto accounts = loadAccounts();
  if (accounts.empty()) return std::nullopt;
  if (auto active = activeUserId()) {
    for (auto& account : accounts) {
      if (account.userId == *active) return std::move(account);
    }
  }
  // Reached when no active id is stored or it names no account that could be loaded; the first in
  // the map's order then serves.
  return std::move(accounts.front());
}

void LocalState::saveAccount(const AccountRecord& account) {
  // Held from the read to the write, so that two threads saving different accounts cannot
  // overwrite each other's entry.
  std::lock_guard lock(accountsMutex_);
  auto map = readAccountMap();
  map[account.userId] = accountToJson(account);
  writeAccountMap(map);
}

// Removes the record, PIN data and sync answer in one write, then the account's secrets, and
// flushes the removals last so that it follows all of them. The active user id and the generator
// history are not touched here; a caller that wants them gone removes them itself.
void LocalState::removeStoredAccount(const std::string& userId) {
  {
    std::lock_guard lock(accountsMutex_);
    auto map = readAccountMap();
    map.erase(userId);
    storage_.write({{std::string(storage_key::Accounts), map.dump()},
                    {storage_key::encPin(userId), std::nullopt},
                    {storage_key::failedPinAttempts(userId), std::nullopt},
                    {storage_key::sync(userId), std::nullopt}});
  }
  saveTokens(userId, std::nullopt);
  saveAutoUnlockKey(userId, std::nullopt);
  storage_.flushRemovals();
}

std::vector<AccountSummary> LocalState::accountSummaries() {
  std::vector<AccountSummary> summaries;
  for (const auto& account : loadAccounts()) summaries.push_back(summaryOf(account));
  return summaries;
}

std::optional<std::string> LocalState::activeUserId() { return storage_.get(storage_key::ActiveUserId); }
void LocalState::setActiveUserId(const std::string& userId) { storage_.set(storage_key::ActiveUserId, userId); }
void LocalState::clearActiveUserId() { storage_.remove(storage_key::ActiveUserId); }

void LocalState::saveTokens(const std::string& userId, const std::optional<Tokens>& tokens) {
  SecretId id{std::string(secret_kind::Tokens), userId};
  if (tokens) {
    // Both tokens are stored as one JSON text under one id, so they are replaced together.
    secrets_.put(id, tokensToText(*tokens));
  } else {
    secrets_.remove(id);
  }
}

void LocalState::saveAutoUnlockKey(const std::string& userId, const std::optional<SecureString>& key) {
  SecretId id{std::string(secret_kind::AutoUnlockKey), userId};
  if (key) {
    // Passed with its size, so a zero byte within the key does not cut it short.
    secrets_.put(id, std::string_view(key->data(), key->size()));
  } else {
    secrets_.remove(id);
  }
}

std::optional<std::string> LocalState::loadSync(const std::string& userId) {
  return storage_.get(storage_key::sync(userId));
}
void LocalState::saveSync(const std::string& userId, std::string_view syncJson) {
  storage_.set(storage_key::sync(userId), syncJson);
}

// Gives the optional setters one meaning: a value is stored, no value deletes the key. An empty
// string is still a value and is stored.
void LocalState::setOrRemove(std::string_view key, const std::optional<std::string>& value) {
  if (value) {
    storage_.set(key, *value);
  } else {
    storage_.remove(key);
  }
}

std::optional<std::string> LocalState::encPin(const std::string& userId) {
  return storage_.get(storage_key::encPin(userId));
}
void LocalState::setEncPin(const std::string& userId, const std::optional<std::string>& value) {
  setOrRemove(storage_key::encPin(userId), value);
}

int LocalState::failedPinAttempts(const std::string& userId) {
  const auto stored = storage_.get(storage_key::failedPinAttempts(userId));
  int count = 0;
  // from_chars leaves the count at 0 when the text does not start with a number or the number does
  // not fit an int, so damaged text reads as no failures instead of throwing.
  if (stored) std::from_chars(stored->data(), stored->data() + stored->size(), count);
  return count;
}
void LocalState::setFailedPinAttempts(const std::string& userId, int count) {
  // Zero is stored as no entry: 3 writes "3", while 0 removes the key, which reads back as 0.
  setOrRemove(storage_key::failedPinAttempts(userId), count > 0 ? std::optional(std::to_string(count)) : std::nullopt);
}

std::optional<std::string> LocalState::rememberedEmail() { return storage_.get(storage_key::RememberedEmail); }
void LocalState::setRememberedEmail(const std::optional<std::string>& email) {
  setOrRemove(storage_key::RememberedEmail, email);
}

std::optional<std::string> LocalState::generatorHistory(const std::string& userId) {
  return storage_.get(storage_key::generatorHistory(userId));
}
// The value is stored as given, so encrypting it is up to the caller, as
// GeneratorHistoryActions::save does.
void LocalState::setGeneratorHistory(const std::string& userId, const std::optional<std::string>& value) {
  setOrRemove(storage_key::generatorHistory(userId), value);
}
std::optional<std::string> LocalState::legacyGeneratorHistory() {
  return storage_.get(storage_key::LegacyGeneratorHistory);
}
void LocalState::removeLegacyGeneratorHistory() { storage_.remove(storage_key::LegacyGeneratorHistory); }

}  // namespace zandrel
