#pragma once
// The stored values the server client owns itself: the chosen server, the CA file added for it
// and this device's identifier.
#include <string_view>

namespace zandrel::storage_key {
inline constexpr std::string_view ServerUrl = "qv.serverUrl";
inline constexpr std::string_view DeviceId = "qv.deviceId";
// A prefix: each server's CA file is kept under it and the server's origin.
inline constexpr std::string_view ServerCaFile = "zandrel.serverCaFile";
}  // namespace zandrel::storage_key
