#pragma once
// How a command prints its results: one plain text per value, or one JSON object per line.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zandrel::cli {

class Output {
 public:
  explicit Output(bool json) : json_(json) {}

  bool json() const { return json_; }
  // Prints `record` as one JSON line, or `plain` followed by a line feed unless it has one.
  void emit(const nlohmann::ordered_json& record, std::string_view plain) const;

 private:
  bool json_;
};

// Names come from whoever shares an item or send: control characters (C0, DEL, C1) could break
// the one-row-per-line form or drive the terminal, so they print as blanks.
std::string printable(std::string_view text);

}  // namespace zandrel::cli
