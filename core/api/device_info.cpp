/*
 * Turns a `DeviceInfo` into identifying request headers; the version comes from the build's
 * constant, not from the device.
 */
#include "api/device_info.h"

#include "api/client_constants.h"
#include "api/wire_constants.h"

namespace zandrel {

HttpHeaders deviceHeadersFor(const DeviceInfo& device) {
  return {
      {wire::clientNameHeader(), device.clientName},
      {wire::clientVersionHeader(), std::string(CLIENT_VERSION)},
      {"Device-Type", std::to_string(device.type)},
  };
}

}  // namespace zandrel
