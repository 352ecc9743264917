/*
 * Gathers the distinct origins of the current server and then of the stored accounts' servers, in
 * that order, leaving out any URL for which httpOriginOf gives nothing.
 */
#include "icon_origins.h"

#include <algorithm>

#include "platform/url_origin.h"

namespace zandrel::host {

std::vector<std::string> iconOrigins(AppCore& core) {
  std::vector<std::string> origins;
  const auto add = [&origins](const std::string& serverUrl) {
    const auto origin = httpOriginOf(serverUrl);
    if (!origin) return;
    std::string text = origin->toString();
    if (std::ranges::find(origins, text) == origins.end()) origins.push_back(std::move(text));
  };
  add(core.api().serverUrl());
  for (const auto& account : core.store().snapshot().accounts) add(account.serverUrl);
  return origins;
}

}  // namespace zandrel::host
