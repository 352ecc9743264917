/*
 * Writes diagnostics to standard error, with one mutex keeping the lines of concurrent calls from
 * mixing.
 */
#include "platform/diagnostic_log.h"

#include <iostream>
#include <mutex>

namespace zandrel {

void writeDiagnostic(std::string_view message, std::string_view id, std::string_view error) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::cerr << message << ' ' << id << ": " << error << '\n';
}

}  // namespace zandrel
