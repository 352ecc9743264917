#pragma once
// How this installation presents itself to the server.
#include <string>

#include "platform/http_client.h"

namespace zandrel {

struct DeviceInfo {
  int type = 8;
  std::string clientName = "desktop";
  std::string name = "linux";
  std::string identifier;
};

// The device headers every call carries: client name, client version and device type.
HttpHeaders deviceHeadersFor(const DeviceInfo& device);

}  // namespace zandrel
