#pragma once
// Lenient reading of server records from a parsed JSON document. Server data is outside input:
// a member that is missing, null or of the wrong type reads as absent, so one odd record never
// stops the rest of the vault from opening. Keys are matched exactly as written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace zandrel {

class WireObject {
 public:
  // A non-object element gives an object without members.
  explicit WireObject(simdjson::dom::element element) : element_(element) {}

  bool isObject() const { return element_.is_object(); }
  simdjson::dom::element element() const { return element_; }

  // The member when present and not null.
  std::optional<simdjson::dom::element> member(std::string_view key) const;
  std::optional<std::string> text(std::string_view key) const;
  // The same without a copy; it points into the parsed document.
  std::optional<std::string_view> textView(std::string_view key) const;
  std::string textOr(std::string_view key, std::string_view fallback = {}) const;
  // A text, or a number written in decimal (sizes arrive either way).
  std::string textOrNumber(std::string_view key) const;
  bool flag(std::string_view key, bool whenAbsent) const;
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::optional<WireObject> object(std::string_view key) const;
  // Calls visit(element) for each element of an array member; none when it is not an array.
  template <class Visit>
  void forEach(std::string_view key, Visit&& visit) const {
    if (auto list = array(key)) {
      for (simdjson::dom::element element : *list) visit(element);
    }
  }
  std::size_t count(std::string_view key) const {
    auto list = array(key);
    return list ? list->size() : 0;
  }

 private:
  std::optional<simdjson::dom::array> array(std::string_view key) const;

  simdjson::dom::element element_;
};

// Parses a document; throws std::invalid_argument("Invalid JSON") when it is not JSON at all.
simdjson::dom::element parseWireDocument(simdjson::dom::parser& parser, std::string_view json);
// The same without a copy of the text when it has the parser's padding (platform/padded_text.h).
simdjson::dom::element parseWireDocument(simdjson::dom::parser& parser, const std::string& json);

}  // namespace zandrel
