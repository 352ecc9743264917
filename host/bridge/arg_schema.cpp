/*
 * Checks a call's JSON arguments against a schema and reads them back as typed values.
 * findArgsProblem walks the rules in schema order and stops at the first that fails, so its text
 * names one argument even when several are wrong. textArg and textListArg read with at(), which
 * throws for a missing name, so they rely on a required rule having passed first.
 */
#include "bridge/arg_schema.h"

#include <stdexcept>

namespace zandrel::host {

namespace {

bool hasType(const nlohmann::json& value, ArgType type) {
  switch (type) {
    case ArgType::String:
      return value.is_string();
    case ArgType::Number:
      return value.is_number();
    case ArgType::Integer:
      // Goes by how the number is stored: 2 passes, while 2.0 parses as floating point and fails.
      return value.is_number_integer();
    case ArgType::Boolean:
      return value.is_boolean();
    case ArgType::Object:
      return value.is_object();
    case ArgType::Array:
      return value.is_array();
    case ArgType::Any:
      return true;
  }
  return false;
}

std::string_view typeName(ArgType type) {
  switch (type) {
    case ArgType::String:
      return "a string";
    case ArgType::Number:
      return "a number";
    case ArgType::Integer:
      return "an integer";
    case ArgType::Boolean:
      return "a boolean";
    case ArgType::Object:
      return "an object";
    case ArgType::Array:
      return "an array";
    case ArgType::Any:
      return "a value";
  }
  return "a value";
}

}  // namespace

std::optional<std::string> findArgsProblem(std::string_view command, const ArgSchema& schema,
                                           const nlohmann::json& args) {
  const std::string prefix = "Invalid arguments for command " + std::string(command) + ": ";
  if (!args.is_object()) return prefix + "expected an object of named arguments";
  for (const ArgumentRule& rule : schema) {
    const auto found = args.find(rule.name);
    // Null counts as absent, so {"url": null} fails a required rule with "missing url", and even a
    // required Any argument must be non-null.
    const bool absent = found == args.end() || found->is_null();
    if (absent) {
      if (rule.required) return prefix + "missing " + rule.name;
      continue;
    }
    if (!hasType(*found, rule.type)) {
      return prefix + rule.name + " must be " + std::string(typeName(rule.type));
    }
  }
  return std::nullopt;
}

const std::string& textArg(const nlohmann::json& args, const char* name) {
  // The reference points into args, so it must not outlive them.
  return args.at(name).get_ref<const std::string&>();
}

std::optional<std::string> optionalTextArg(const nlohmann::json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::vector<std::string> textListArg(const nlohmann::json& args, const char* name) {
  std::vector<std::string> list;
  for (const auto& entry : args.at(name)) {
    // The schema only proves that the argument is an array, so entries are checked here; ["a", 5]
    // throws and no partial list is returned.
    if (!entry.is_string()) throw std::invalid_argument(std::string(name) + " must list texts");
    list.push_back(entry.get<std::string>());
  }
  return list;
}

}  // namespace zandrel::host
