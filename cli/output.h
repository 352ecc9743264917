#pragma once
// How a command prints its results: one plain text per value, or one JSON object per line.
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

}  // namespace zandrel::cli
