#pragma once
// The stored values the server client owns itself: the chosen server and this device's identifier.
#include <string_view>

namespace zandrel::storage_key {
inline constexpr std::string_view ServerUrl = "qv.serverUrl";
inline constexpr std::string_view DeviceId = "qv.deviceId";
}  // namespace zandrel::storage_key
