#pragma once
// Reads secrets (the master password, a two-step code) from the user: from the terminal without
// echo, or as one line of standard input when that is not a terminal, so scripts can pipe them
// in. Secrets are never taken from the command line, where other users could read them.
#include <string_view>

#include "crypto/bytes.h"

namespace zandrel::cli {

// True when standard input is a terminal someone can answer.
bool interactiveInput();

// Shows `prompt` on standard error and reads one line without echoing it. Throws when standard
// input has ended before a line.
SecureString readSecret(std::string_view prompt);

// The same with echo, for values that are not secret (a two-step code shown on another device).
std::string readLine(std::string_view prompt);

}  // namespace zandrel::cli
