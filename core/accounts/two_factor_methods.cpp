/*
 * Looks up two-step methods by provider number, narrows a server's offer to the ones known here,
 * and words the prompt for the chosen one.
 */
#include "accounts/two_factor_methods.h"

#include <algorithm>

namespace zandrel {

const TwoFactorMethod* twoFactorMethod(int provider) {
  for (const TwoFactorMethod& method : kTwoFactorMethods) {
    if (static_cast<int>(method.type) == provider) return &method;
  }
  return nullptr;
}

std::vector<const TwoFactorMethod*> usableTwoFactorMethods(const std::vector<int>& offered) {
  std::vector<const TwoFactorMethod*> usable;
  // Walking the preference list rather than the offer sets the order, drops unknown numbers and
  // lists a provider offered twice once. Each preferred type needs an entry in kTwoFactorMethods,
  // or a null pointer enters the result.
  for (TwoFactorProviderType type : kTwoFactorPreference) {
    if (std::find(offered.begin(), offered.end(), static_cast<int>(type)) != offered.end())
      usable.push_back(twoFactorMethod(static_cast<int>(type)));
  }
  return usable;
}

std::string describeTwoFactorMethod(const TwoFactorMethod& method, const Json& providerData) {
  if (method.type != TwoFactorProviderType::Email) return std::string(method.description);
  const std::string key = std::to_string(static_cast<int>(method.type));
  // Indexing a const Json with an absent key is undefined, so the key is checked first.
  if (!providerData.is_object() || !providerData.contains(key) || !providerData[key].is_object())
    return std::string(method.description);
  for (const char* name : {"Email", "email"}) {
    const Json& data = providerData[key];
    if (data.contains(name) && data[name].is_string())
      return "Enter the code sent to " + data[name].get<std::string>() + ".";
  }
  return std::string(method.description);
}

}  // namespace zandrel
