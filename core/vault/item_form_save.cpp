#include "vault/item_form_save.h"

#include <stdexcept>

#include "generators/unicode_text.h"
#include "platform/page_json.h"
#include "vault/item_form.h"

namespace zandrel {

namespace {

// The empty item of the form's type that a new item, or a clone, is laid over.
CipherView newItemBase(const nlohmann::json& form) {
  const auto type = PageObject(form).smallInteger("type").value_or(static_cast<int>(CipherType::Login));
  const bool known = type >= static_cast<int>(CipherType::Login) && type <= static_cast<int>(CipherType::SshKey);
  return newCipherView(known ? static_cast<CipherType>(type) : CipherType::Login);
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
  CipherView item = applyItemForm(stored ? *stored : newItemBase(form), form);
  item.name = std::string(trimWhiteSpace(item.name));
  if (auto problem = itemFormProblem(item, collectionIds)) throw std::runtime_error(*problem);

  CipherView saved = actions.saveCipher(item, collectionIds);
  if (stored && collectionsChanged(*stored, collectionIds)) actions.updateCollections(saved, collectionIds);
  return saved;
}

}  // namespace zandrel
