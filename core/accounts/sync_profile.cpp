/*
 * Turns the text of a sync answer into a SyncProfile along two paths that end in the same field
 * reader. One walks the raw text on demand, cuts out the profile's JSON and parses just that; the
 * other takes the profile from an answer already parsed whole. Both give a profile that owns its
 * strings, so it outlives the parsers and the answer.
 */
#include "accounts/sync_profile.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "api/wire_json.h"
#include "platform/padded_text.h"

namespace zandrel {

namespace {

// The page paints the avatar with this value, so it is taken only in the one form a colour
// picker gives; anything else could carry more than a colour into a style.
std::optional<std::string> hexColour(std::optional<std::string> text) {
  // "#a1B2c3" passes with seven characters, while "#fff" fails on length and "#12345g" on its last
  // digit. Taking each character as unsigned keeps bytes above 127 from reaching isxdigit as
  // negative values, which is undefined.
  const bool valid = text && text->size() == 7 && text->front() == '#' &&
                     std::all_of(text->begin() + 1, text->end(), [](unsigned char c) { return std::isxdigit(c); });
  return valid ? text : std::nullopt;
}

constexpr const char* UNUSABLE = "The server's sync answer is not usable";

SyncProfile readProfile(const WireObject& wireProfile) {
  SyncProfile profile;
  profile.name = wireProfile.textOr("name");
  profile.email = wireProfile.text("email");
  profile.key = wireProfile.text("key");
  profile.privateKey = wireProfile.text("privateKey");
  profile.avatarColor = hexColour(wireProfile.text("avatarColor"));
  profile.masterPasswordHint = wireProfile.text("masterPasswordHint");
  // An organization lacking its id or its key is skipped without failing the rest of the profile.
  wireProfile.forEach("organizations", [&](simdjson::dom::element element) {
    WireObject organization(element);
    auto id = organization.text("id");
    auto key = organization.text("key");
    if (id && key) profile.organizationKeys.push_back({*id, *key});
  });
  return profile;
}

}  // namespace

WireObject parseSyncAnswer(simdjson::dom::parser& parser, const std::string& syncJson) {
  try {
    return WireObject(parseWireDocument(parser, syncJson));
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument(UNUSABLE);
  }
}

// Only the profile's own text is parsed into a document; the rest of the answer is stepped over.
SyncProfile readSyncProfile(const std::string& syncJson) {
  // Declared outside the branch because the view may point into it until the function returns.
  simdjson::padded_string copy;
  simdjson::padded_string_view text;
  // simdjson reads some bytes past the end of the text, so the string is used in place only when
  // its spare capacity covers that; otherwise it is copied once with padding.
  if (hasReadPadding(syncJson)) {
    text = simdjson::padded_string_view(syncJson.data(), syncJson.size(), syncJson.capacity());
  } else {
    copy = simdjson::padded_string(syncJson);
    text = copy;
  }
  simdjson::ondemand::parser parser;
  simdjson::ondemand::document document;
  simdjson::ondemand::object answer;
  if (parser.iterate(text).get(document) != simdjson::SUCCESS || document.get_object().get(answer) != simdjson::SUCCESS)
    throw std::invalid_argument(UNUSABLE);
  simdjson::ondemand::value member;
  // The unordered lookup finds the profile wherever it stands among the members.
  const auto found = answer.find_field_unordered("profile").get(member);
  if (found == simdjson::NO_SUCH_FIELD) return {};
  if (found != simdjson::SUCCESS) throw std::invalid_argument(UNUSABLE);
  simdjson::ondemand::object wireProfile;
  std::string_view profileJson;
  // A profile that is null or an array, say, counts as empty and is no error.
  if (member.get_object().get(wireProfile) != simdjson::SUCCESS ||
      wireProfile.raw_json().get(profileJson) != simdjson::SUCCESS)
    return {};
  simdjson::dom::parser profileParser;
  try {
    return readProfile(WireObject(parseWireDocument(profileParser, profileJson)));
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument(UNUSABLE);
  }
}

SyncProfile readSyncProfile(const WireObject& answer) {
  if (!answer.isObject()) throw std::invalid_argument(UNUSABLE);
  auto wireProfile = answer.object("profile");
  return wireProfile ? readProfile(*wireProfile) : SyncProfile{};
}

}  // namespace zandrel
