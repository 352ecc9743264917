// Linux has no biometric key store: the status says so, storing fails, and retrieving or removing
// finds nothing.
#include <stdexcept>

#include "commands/host_commands.h"

namespace zandrel::host {

void registerBiometricCommands(CommandTable& table) {
  table.addOnUiThread("biometric_status", {}, [](const nlohmann::json&) {
    return nlohmann::json{{"available", false}, {"kind", "none"}};
  });
  table.addOnUiThread(
      "biometric_store",
      {required("key", ArgType::String), required("secret", ArgType::String), required("reason", ArgType::String)},
      [](const nlohmann::json&) -> nlohmann::json {
        throw std::runtime_error("Biometric unlock is not supported on this platform");
      });
  table.addOnUiThread("biometric_retrieve", {required("key", ArgType::String), required("reason", ArgType::String)},
                      [](const nlohmann::json&) { return nlohmann::json(nullptr); });
  table.addOnUiThread("biometric_remove", {required("key", ArgType::String)},
                      [](const nlohmann::json&) { return nlohmann::json(nullptr); });
}

}  // namespace zandrel::host
