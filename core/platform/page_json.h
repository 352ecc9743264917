/*
 * Wraps a JSON value in typed readers. They look keys up through member, which gives a null
 * pointer for a missing key, a null value or a wrapped value that is not an object, and then check
 * the type themselves. Nested objects are passed on as further PageObjects.
 */
#pragma once
// Lenient reading of records the page hands to the core (an item or send being saved): a member
// that is missing, null or mistyped reads as absent, so the caller's defaults apply.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zandrel {

class PageObject {
 public:
  // Only a reference is kept, so the JSON must outlive this object; a temporary would leave it
  // dangling.
  explicit PageObject(const nlohmann::json& json) : json_(json) {}

  const nlohmann::json& json() const { return json_; }
  std::string text(std::string_view key) const { return optionalText(key).value_or(std::string()); }
  std::optional<std::string> optionalText(std::string_view key) const {
    const auto* value = member(key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
  }
  bool flag(std::string_view key, bool whenAbsent) const {
    const auto* value = member(key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : whenAbsent;
  }
  std::optional<std::int64_t> integer(std::string_view key) const {
    const auto* value = member(key);
    // A number written as 3.0 is parsed as floating point, so it reads as absent and not as 3.
    if (value == nullptr || !value->is_number_integer()) return std::nullopt;
    return value->get<std::int64_t>();
  }
  std::optional<int> smallInteger(std::string_view key) const {
    auto value = integer(key);
    // Out of range reads as absent instead of wrapping: 2147483648 is one above INT32_MAX and
    // gives nullopt.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<int>(*value);
  }
  // convert runs only when the member is an object, so an absent one stays distinct from one that
  // converts to an empty value.
  template <class Convert>
  auto mapObject(std::string_view key, Convert convert) const -> std::optional<decltype(convert(*this))> {
    const auto* value = member(key);
    if (value == nullptr || !value->is_object()) return std::nullopt;
    return convert(PageObject(*value));
  }
  template <class Visit>
  void forEachObject(std::string_view key, Visit&& visit) const {
    const auto* value = member(key);
    if (value == nullptr || !value->is_array()) return;
    for (const auto& element : *value) {
      // Other elements are skipped without notice: an object, a 5 and another object make two
      // visits.
      if (element.is_object()) visit(PageObject(element));
    }
  }
  template <class Visit>
  void forEachText(std::string_view key, Visit&& visit) const {
    const auto* value = member(key);
    if (value == nullptr || !value->is_array()) return;
    for (const auto& element : *value) {
      if (element.is_string()) visit(element.get<std::string>());
    }
  }

 private:
  const nlohmann::json* member(std::string_view key) const {
    if (!json_.is_object()) return nullptr;
    auto found = json_.find(std::string(key));
    return found == json_.end() || found->is_null() ? nullptr : &*found;
  }

  const nlohmann::json& json_;
};

}  // namespace zandrel
