#include "accounts/sync_profile.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "api/wire_json.h"

namespace zandrel {

namespace {

// The page paints the avatar with this value, so it is taken only in the one form a colour
// picker gives; anything else could carry more than a colour into a style.
std::optional<std::string> hexColour(std::optional<std::string> text) {
  const bool valid = text && text->size() == 7 && text->front() == '#' &&
                     std::all_of(text->begin() + 1, text->end(), [](unsigned char c) { return std::isxdigit(c); });
  return valid ? text : std::nullopt;
}

constexpr const char* UNUSABLE = "The server's sync answer is not usable";

}  // namespace

WireObject parseSyncAnswer(simdjson::dom::parser& parser, std::string_view syncJson) {
  try {
    return WireObject(parseWireDocument(parser, syncJson));
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument(UNUSABLE);
  }
}

SyncProfile readSyncProfile(std::string_view syncJson) {
  simdjson::dom::parser parser;
  return readSyncProfile(parseSyncAnswer(parser, syncJson));
}

SyncProfile readSyncProfile(const WireObject& answer) {
  if (!answer.isObject()) throw std::invalid_argument(UNUSABLE);

  SyncProfile profile;
  auto wireProfile = answer.object("profile");
  if (!wireProfile) return profile;
  profile.name = wireProfile->textOr("name");
  profile.email = wireProfile->text("email");
  profile.key = wireProfile->text("key");
  profile.privateKey = wireProfile->text("privateKey");
  profile.avatarColor = hexColour(wireProfile->text("avatarColor"));
  profile.masterPasswordHint = wireProfile->text("masterPasswordHint");
  wireProfile->forEach("organizations", [&](simdjson::dom::element element) {
    WireObject organization(element);
    auto id = organization.text("id");
    auto key = organization.text("key");
    if (id && key) profile.organizationKeys.push_back({*id, *key});
  });
  return profile;
}

}  // namespace zandrel
