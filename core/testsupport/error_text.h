#pragma once
// The message an action fails with, or "no error", so a table of cases can state expected
// failures as plain texts.
#include <exception>
#include <functional>
#include <string>

namespace zandrel::test {

inline std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace zandrel::test
