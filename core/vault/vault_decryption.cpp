/*
 * Turns a sync answer into a decrypted vault whose lists are sorted by name. Text is parsed first
 * and then takes the same path as an already parsed answer. Items are decrypted in parallel
 * together with their sort keys, while folders, collections, sends and organizations go one by one
 * through decryptSmallList. Both ways end in sortBySortKeys, which needs one key per entry at the
 * same index.
 */
#include "vault/vault_decryption.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "api/wire_json.h"
#include "platform/diagnostic_log.h"
#include "sends/send_record.h"
#include "vault/name_collation.h"
#include "vault/parallel_for.h"
#include "vault/record_decryption.h"

namespace zandrel {

namespace {

// Only objects can be records; anything else in a list is skipped.
std::vector<simdjson::dom::element> recordsOf(const WireObject& owner, std::string_view list) {
  // The elements refer into the parsed document and own nothing, so they are usable only while its
  // parser lives and has not parsed anything else.
  std::vector<simdjson::dom::element> records;
  owner.forEach(list, [&](simdjson::dom::element element) {
    if (element.is_object()) records.push_back(element);
  });
  return records;
}

// Reorders `list` by `keys` (bytewise); equal keys keep their order.
template <class T>
void sortBySortKeys(std::vector<T>& list, const std::vector<std::string>& keys) {
  // Indices are sorted in place of the entries, so `keys` stays lined up with the original
  // positions. Keys b, a, b give the order 1, 0, 2, and each entry is then moved once.
  std::vector<std::size_t> order(list.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<T> sorted;
  sorted.reserve(list.size());
  for (std::size_t index : order) sorted.push_back(std::move(list[index]));
  list = std::move(sorted);
}

template <class T>
void sortByName(std::vector<T>& list, const NameCollator& collator) {
  // Each key is computed once per entry, not again for every comparison during the sort.
  std::vector<std::string> keys;
  keys.reserve(list.size());
  for (const auto& entry : list) keys.push_back(collator.sortKey(entry.name));
  sortBySortKeys(list, keys);
}

template <class T, class Decrypt>
std::vector<T> decryptSmallList(const WireObject& owner, std::string_view list, Decrypt decrypt,
                                const NameCollator& collator) {
  std::vector<T> views;
  for (auto element : recordsOf(owner, list)) views.push_back(decrypt(WireObject(element)));
  sortByName(views, collator);
  return views;
}

std::vector<CipherView> decryptCiphers(const WireObject& sync, const KeyRing& ring, const std::string& locale) {
  const auto records = recordsOf(sync, "ciphers");
  // Both vectors get their full size up front, so each call writes only its own index and no lock
  // or reallocation is involved. Record order is kept too, which decides the order of items with
  // equal names.
  std::vector<CipherView> ciphers(records.size());
  std::vector<std::string> keys(records.size());
  std::vector<std::unique_ptr<NameCollator>> collators(parallelWorkerCount());
  parallelFor(records.size(), [&](std::size_t worker, std::size_t index) {
    // Each worker makes its own collator on its first record, so none is shared between threads
    // and a worker without records makes none.
    if (!collators[worker]) collators[worker] = std::make_unique<NameCollator>(locale);
    ciphers[index] = decryptCipherRecord(WireObject(records[index]), ring);
    keys[index] = collators[worker]->sortKey(ciphers[index].name);
  });
  sortBySortKeys(ciphers, keys);
  return ciphers;
}

}  // namespace

VaultData decryptVault(std::string_view syncJson, const KeyRing& ring) {
  // The parser owns the document behind `root`, so it has to stay alive until the vault is built.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  // The last argument lets simdjson copy the text when it lacks the readable padding the parser
  // needs past its end, so callers may pass any view.
  if (auto error = parser.parse(syncJson.data(), syncJson.size(), true).get(root); error != simdjson::SUCCESS) {
    writeDiagnostic("Failed to read sync response", "", simdjson::error_message(error));
    return {};
  }
  return decryptVault(WireObject(root), ring);
}

VaultData decryptVault(const WireObject& sync, const KeyRing& ring) {
  // Read once, so the workers' collators and the one for the small lists follow the same locale.
  const std::string locale = userCollationLocale();
  const NameCollator collator(locale);
  VaultData vault;
  vault.ciphers = decryptCiphers(sync, ring, locale);
  vault.folders = decryptSmallList<FolderView>(
      sync, "folders", [&](const WireObject& record) { return decryptFolderRecord(record, ring.userKey); }, collator);
  vault.collections = decryptSmallList<CollectionView>(
      sync, "collections", [&](const WireObject& record) { return decryptCollectionRecord(record, ring); }, collator);
  vault.sends = decryptSmallList<SendView>(
      sync, "sends", [&](const WireObject& record) { return decryptSendRecord(record, ring.userKey); }, collator);
  // Organizations are listed inside the profile and not at the top level; without a profile object
  // the list stays empty.
  if (auto profile = sync.object("profile")) {
    vault.organizations =
        decryptSmallList<OrganizationView>(*profile, "organizations", organizationFromProfile, collator);
  }
  return vault;
}

}  // namespace zandrel
