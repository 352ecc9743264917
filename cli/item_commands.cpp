#include "item_commands.h"

#include <iostream>
#include <iterator>
#include <stdexcept>

#include "session.h"
#include "vault/item_form.h"
#include "vault/item_form_save.h"

namespace zandrel::cli {
namespace {

// The rest of standard input, after the master password's lines when they were asked for.
nlohmann::json readItemJson() {
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  nlohmann::json item = nlohmann::json::parse(text, nullptr, false);
  if (item.is_discarded() || !item.is_object())
    throw std::runtime_error("Standard input must hold one item as a JSON object");
  return item;
}

// A copy: the sync the unlock started may replace the vault meanwhile.
CipherView storedItem(Session& session, const std::string& id) {
  const auto index = session.store().snapshot().vault;
  const CipherView* item = index->vault().findCipher(id);
  if (!item) throw std::runtime_error("Item not found");
  return *item;
}

CipherView saveForm(Session& session, const nlohmann::json& form) {
  AppCore& core = session.core();
  return saveItemForm(core.vaultStore(), core.vaultActions(), form, {});
}

std::string requireId(Arguments& args) {
  const std::string id = args.requirePositional("the item's id");
  args.expectNoMore();
  return id;
}

}  // namespace

int runCreate(Arguments& args, const Output& out) {
  Session session(args);
  args.expectNoMore();
  session.unlock();
  nlohmann::json form = readItemJson();
  form.erase("id");
  const CipherView saved = saveForm(session, form);
  out.emit({{"id", saved.id}}, saved.id);
  return 0;
}

// What the JSON leaves out keeps its value: it is laid over the item's form, member by member.
int runEdit(Arguments& args, const Output&) {
  Session session(args);
  const std::string id = requireId(args);
  session.unlock();
  const CipherView stored = storedItem(session, id);
  session.passRepromptGate(stored);
  const nlohmann::json changes = readItemJson();
  nlohmann::json form = itemFormJson(stored);
  form.update(changes, true);
  form["id"] = id;
  saveForm(session, form);
  return 0;
}

int runDelete(Arguments& args, const Output&) {
  Session session(args);
  const bool permanent = args.flag("--permanent");
  const std::string id = requireId(args);
  session.unlock();
  const CipherView item = storedItem(session, id);
  session.passRepromptGate(item);
  session.core().vaultActions().deleteCipher(item.id, permanent);
  return 0;
}

int runRestore(Arguments& args, const Output&) {
  Session session(args);
  const std::string id = requireId(args);
  session.unlock();
  session.core().vaultActions().restoreCipher(storedItem(session, id).id);
  return 0;
}

}  // namespace zandrel::cli
