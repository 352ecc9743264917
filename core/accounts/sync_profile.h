#pragma once
// The parts of a sync answer the account record and the key ring need, read without building a
// document of the whole (possibly very large) answer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/wire_json.h"
#include "crypto/key_ring.h"

namespace zandrel {

struct SyncProfile {
  std::string name;
  std::optional<std::string> email;
  std::optional<std::string> key;
  std::optional<std::string> privateKey;
  std::optional<std::string> avatarColor;  // "#rrggbb" only; any other value reads as none
  std::optional<std::string> masterPasswordHint;
  std::vector<WrappedOrganizationKey> organizationKeys;
};

// Throws std::invalid_argument when the text is not a JSON object or its profile is not JSON; the
// rest of the answer is stepped over unchecked (a document of it checks it). A missing or odd
// profile reads as an empty one.
SyncProfile readSyncProfile(const std::string& syncJson);
// Parses a sync answer for the readers below and decryptVault; throws as readSyncProfile does when it
// is not JSON at all. The answer must outlive what `parser` gives.
WireObject parseSyncAnswer(simdjson::dom::parser& parser, const std::string& syncJson);
// The same from an answer already parsed; throws when it is not an object.
SyncProfile readSyncProfile(const WireObject& answer);

}  // namespace zandrel
