#pragma once
// Diagnostics the user never sees go to standard error, one line each. Callers pass only ids and
// fixed error texts, never decrypted values or keys.
#include <string_view>

namespace zandrel {

void writeDiagnostic(std::string_view message, std::string_view id, std::string_view error);

}  // namespace zandrel
