#pragma once
// The installation's settings, shared by every account on the device.
//
// Kept as a JSON object rather than a struct: stored fields this version does not know are carried
// along, and the generator's option groups are taken whole from storage without filling in
// missing inner fields, so the record must round-trip exactly as stored.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zandrel {

namespace vault_timeout {
inline constexpr int Immediately = 0;
inline constexpr int OnRestart = -1;
inline constexpr int Never = -2;
}  // namespace vault_timeout

// Why the settings change `patch` cannot be taken (a field this version does not know, or a value
// outside the field's choices, named in the text); nothing when every field is sound.
std::optional<std::string> settingsPatchProblem(const nlohmann::json& patch);

class Settings {
 public:
  Settings();  // the defaults
  explicit Settings(nlohmann::ordered_json json) : json_(std::move(json)) {}

  // Defaults overwritten field by field by a stored record, the generator record one level down.
  static Settings fromStored(const nlohmann::json& stored);

  // This record overwritten by the patch's top-level fields.
  Settings patched(const nlohmann::json& patch) const;

  const nlohmann::ordered_json& json() const { return json_; }

  int vaultTimeout() const;
  std::string timeoutAction() const;
  std::string theme() const;
  int clearClipboard() const;
  bool showIcons() const;
  bool pinLockOnRestart() const;
  std::optional<int> defaultUriMatch() const;
  bool showTotpOnList() const;
  const nlohmann::ordered_json& generator() const;

 private:
  nlohmann::ordered_json json_;
};

}  // namespace zandrel
