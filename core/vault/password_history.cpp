/*
 * Compares the edited item with the stored one and puts each replaced secret in front of the
 * existing history. The password is handled first, then the hidden fields, and the list is cut to
 * the limit last.
 */
#include "vault/password_history.h"

#include <algorithm>

namespace zandrel {

namespace {

// Where names repeat, only the first hidden field counts.
const FieldView* firstHiddenNamed(const std::vector<FieldView>& fields, const std::string& name) {
  auto found = std::find_if(fields.begin(), fields.end(), [&](const FieldView& field) {
    return field.type == FieldType::Hidden && field.name == name;
  });
  return found == fields.end() ? nullptr : &*found;
}

}  // namespace

CipherView updatePasswordHistory(CipherView edited, const CipherView* stored, const std::string& now) {
  if (stored == nullptr) return edited;
  std::vector<PasswordHistoryView> added;  // newest first
  const std::string oldPassword = stored->login ? stored->login->password : std::string();
  if (!oldPassword.empty() && edited.login && edited.login->password != oldPassword) {
    added.insert(added.begin(), {oldPassword, now});
    edited.login->passwordRevisionDate = now;
  }
  for (const auto& field : stored->fields) {
    if (field.type != FieldType::Hidden || field.name.empty() || field.value.empty()) continue;
    // Fields are paired by name, so a renamed one counts as removed and its old value is kept.
    const FieldView* current = firstHiddenNamed(edited.fields, field.name);
    if (current == nullptr || current->value != field.value) {
      added.insert(added.begin(), {field.name + ": " + field.value, now});
    }
  }
  added.insert(added.end(), edited.passwordHistory.begin(), edited.passwordHistory.end());
  // The oldest entries are at the end: two added to five drops the last two.
  if (added.size() > kPasswordHistoryLimit) added.resize(kPasswordHistoryLimit);
  edited.passwordHistory = std::move(added);
  return edited;
}

}  // namespace zandrel
