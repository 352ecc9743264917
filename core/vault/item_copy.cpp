/*
 * Picks the text and label for one copy request. The field name is checked first, then the trash,
 * and then the branch for that name looks into the login, the card or the notes; a missing
 * sub-record and an empty text both end as nothing to copy.
 */
#include "vault/item_copy.h"

#include <algorithm>
#include <stdexcept>

#include "generators/totp.h"

namespace zandrel {

namespace {

std::optional<ItemCopy> nonEmpty(const std::string& text, std::string label) {
  if (text.empty()) return std::nullopt;
  return ItemCopy{text, std::move(label)};
}

std::optional<ItemCopy> verificationCode(const CipherView& item, std::int64_t nowMs) {
  if (!item.login || item.login->totp.empty()) return std::nullopt;
  auto code = generateTotp(item.login->totp, nowMs);
  if (!code) return std::nullopt;
  return ItemCopy{code->code, "Verification code"};
}

}  // namespace

std::optional<ItemCopy> itemCopy(const CipherView& item, std::string_view field, std::int64_t nowMs) {
  static constexpr std::string_view kFields[] = {"username", "password", "totp", "number", "code", "notes"};
  // Checked before the item is looked at, so an unknown name throws even for an item in the trash.
  // The last return depends on it: once the branches have passed, only "notes" can be left.
  if (std::find(std::begin(kFields), std::end(kFields), field) == std::end(kFields)) {
    throw std::invalid_argument("Unknown item field: " + std::string(field));
  }
  if (item.inTrash()) return std::nullopt;
  if (field == "username") return item.login ? nonEmpty(item.login->username, "Username") : std::nullopt;
  if (field == "password") {
    return item.login && item.viewPassword ? nonEmpty(item.login->password, "Password") : std::nullopt;
  }
  if (field == "totp") return verificationCode(item, nowMs);
  if (field == "number") return item.card ? nonEmpty(item.card->number, "Number") : std::nullopt;
  if (field == "code") return item.card ? nonEmpty(item.card->code, "Security code") : std::nullopt;
  return nonEmpty(item.notes, "Notes");
}

}  // namespace zandrel
