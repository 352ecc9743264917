#include "vault/item_form_save.h"

#include <cstdint>
#include <stdexcept>

#include "generators/unicode_text.h"
#include "platform/page_json.h"
#include "vault/item_form.h"

namespace zandrel {

namespace {

// The type of a new item, a login when the form names none. A type this client does not know is
// refused rather than saved as another one. (An edited item keeps its stored type.)
CipherType newItemType(const nlohmann::json& form) {
  const auto member = form.find("type");
  if (member == form.end() || member->is_null()) return CipherType::Login;
  const std::int64_t type = member->is_number_integer() ? member->get<std::int64_t>() : 0;
  if (type < static_cast<int>(CipherType::Login) || type > static_cast<int>(CipherType::SshKey))
    throw std::runtime_error("Unknown item type.");
  return static_cast<CipherType>(type);
}

}  // namespace

CipherView saveItemForm(VaultStore& store, VaultActions& actions, const nlohmann::json& form,
                        const std::vector<std::string>& collectionIds) {
  if (!form.is_object()) throw std::invalid_argument("An item must be a JSON object");
  const VaultOwner owner = store.currentOwner();
  if (!owner.ring) throw std::runtime_error("Vault is locked");
  const std::string id = PageObject(form).text("id");
  // A copy: the vault may be replaced by a sync while the save waits for the server.
  std::optional<CipherView> stored;
  if (!id.empty()) {
    const CipherView* found = owner.vault->vault().findCipher(id);
    if (!found) throw std::runtime_error("Item not found");
    stored = *found;
  }
  CipherView item = applyItemForm(stored ? *stored : newCipherView(newItemType(form)), form);
  item.name = std::string(trimWhiteSpace(item.name));
  if (auto problem = itemFormProblem(item, collectionIds)) throw std::runtime_error(*problem);

  CipherView saved = actions.saveCipher(item, collectionIds);
  if (stored && collectionsChanged(*stored, collectionIds)) actions.updateCollections(saved, collectionIds);
  return saved;
}

}  // namespace zandrel
