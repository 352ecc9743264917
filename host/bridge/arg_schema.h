#pragma once
// The shape of a command's named arguments, checked before any handler runs so a handler can
// read its arguments without defending against wrong types.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel::host {

enum class ArgType { String, Number, Integer, Boolean, Object, Array, Any };

struct ArgumentRule {
  std::string name;
  ArgType type;
  // An optional argument may be absent or null.
  bool required = true;
};

using ArgSchema = std::vector<ArgumentRule>;

inline ArgumentRule required(std::string name, ArgType type) { return {std::move(name), type, true}; }
inline ArgumentRule optional(std::string name, ArgType type) { return {std::move(name), type, false}; }

// The rejection text for arguments that do not fit, or none when they do. Arguments the schema
// does not name are ignored.
std::optional<std::string> findArgsProblem(std::string_view command, const ArgSchema& schema,
                                           const nlohmann::json& args);

// Readers for arguments the schema has already checked.
const std::string& textArg(const nlohmann::json& args, const char* name);
// An optional text argument; none when absent or null.
std::optional<std::string> optionalTextArg(const nlohmann::json& args, const char* name);
// An array argument whose entries must all be texts.
std::vector<std::string> textListArg(const nlohmann::json& args, const char* name);

}  // namespace zandrel::host
