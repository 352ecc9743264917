#include "vault_commands.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <stdexcept>

#include "generators/totp.h"
#include "session.h"
#include "vault/vault_index.h"

namespace zandrel::cli {
namespace {

// The row's page form cut down to the members the command line promises.
nlohmann::ordered_json listEntry(const VaultRow& row) {
  const nlohmann::ordered_json full = toJson(row);
  nlohmann::ordered_json entry;
  for (const char* member :
       {"id", "name", "type", "subtitle", "favorite", "organizationId", "folderId", "deletedDate"}) {
    // at() throws if the row's form lacks a member, so renaming one there fails here instead of
    // dropping it silently. The output keeps the order of this list.
    entry[member] = full.at(member);
  }
  return entry;
}

// An exact id first (trash included); else the items outside the trash with exactly that name.
std::vector<const CipherView*> itemsNamed(const VaultData& vault, std::string_view idOrName) {
  if (const CipherView* byId = vault.findCipher(idOrName)) return {byId};
  std::vector<const CipherView*> found;
  for (const CipherView& cipher : vault.ciphers) {
    if (!cipher.inTrash() && cipher.name == idOrName) found.push_back(&cipher);
  }
  return found;
}

// A name must fit exactly one item. If two are called "GitHub", the error lists both with their
// ids, and the user repeats the command with one of them.
const CipherView& findItem(const VaultIndex& index, std::string_view idOrName) {
  const auto found = itemsNamed(index.vault(), idOrName);
  if (found.empty()) throw std::runtime_error("Item not found");
  if (found.size() == 1) return *found.front();
  std::string message = "More than one item is named \"" + printable(idOrName) + "\"; use an id:";
  for (const CipherView* cipher : found) message += "\n  " + cipher->id + "  " + printable(cipher->name);
  throw std::runtime_error(message);
}

const LoginView& loginOf(const CipherView& item) {
  if (!item.login) throw std::runtime_error("The item is not a login");
  return *item.login;
}

// The whole item as the screens read it, less a password its collection hides from this user.
nlohmann::ordered_json itemJson(const CipherView& item) {
  nlohmann::ordered_json json = toJson(item);
  // The checks matter because indexing a missing or null login would create one, and an item of
  // another type would then seem to have a login.
  if (!item.viewPassword && json.contains("login") && json["login"].is_object()) json["login"]["password"] = "";
  return json;
}

constexpr std::array<std::string_view, 5> kGettable = {"password", "username", "totp", "notes", "item"};

// Runs before the vault is opened, so a mistyped word costs no password prompt.
void checkGettable(std::string_view what) {
  if (std::find(kGettable.begin(), kGettable.end(), what) == kGettable.end())
    throw UsageError("get takes password, username, totp, notes or item, not \"" + std::string(what) + "\"");
}

// One of kGettable other than "item".
std::string valueOf(const CipherView& item, std::string_view what) {
  if (what == "username") return loginOf(item).username;
  if (what == "password") {
    // Asking for the password alone fails outright, whereas itemJson blanks it and still gives the
    // rest of the item.
    if (!item.viewPassword) throw std::runtime_error("The password of this item is hidden from you");
    return loginOf(item).password;
  }
  if (what == "totp") {
    const std::optional<TotpCode> code = generateTotp(loginOf(item).totp);
    if (!code) throw std::runtime_error("The item has no verification code");
    return code->code;
  }
  // Whatever matched no branch above ends here, which is right only for "notes". A new word in
  // kGettable needs its own branch, or it would print the notes.
  return item.notes;
}

}  // namespace

int runList(Arguments& args, const Output& out) {
  const std::string search = args.value("--search").value_or("");
  const std::string filter = args.value("--filter").value_or("");
  Session session(args);
  args.expectNoMore();
  session.unlock();
  const std::shared_ptr<const VaultIndex> index = session.store().snapshot().vault;
  const VaultQuery query = parseVaultQuery("all", filter, search, index->vault());

  const std::vector<VaultRow> rows = index->list(query);
  if (out.json()) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const VaultRow& row : rows) entries.push_back(listEntry(row));
    std::cout << entries.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return 0;
  }
  for (const VaultRow& row : rows)
    std::cout << printable(row.name) << '\t' << printable(row.subtitle) << '\t' << row.id << '\n';
  return 0;
}

int runGet(Arguments& args, const Output& out) {
  Session session(args);
  const std::string idOrName = args.requirePositional("the item's id or name");
  const std::string what = args.requirePositional("what to get (password, username, totp, notes or item)");
  args.expectNoMore();
  checkGettable(what);

  session.unlock();
  const std::shared_ptr<const VaultIndex> index = session.store().snapshot().vault;
  const CipherView& item = findItem(*index, idOrName);
  // Only the username is given out without the gate; notes and the whole item count as secrets
  // too.
  if (what != "username") session.passRepromptGate(item);

  if (what == "item") {
    const nlohmann::ordered_json json = itemJson(item);
    std::cout << (out.json() ? json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                             : json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
              << '\n';
    return 0;
  }
  const std::string value = valueOf(item, what);
  out.emit({{what, value}}, value);
  return 0;
}

}  // namespace zandrel::cli
