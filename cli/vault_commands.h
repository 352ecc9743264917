#pragma once
// The commands that read the signed-in account's vault. Each opens the vault for itself (see
// Session::unlock) and nothing decrypted outlives it.
#include "arguments.h"
#include "output.h"

namespace zandrel::cli {

int runList(Arguments& args, const Output& out);
int runGet(Arguments& args, const Output& out);

}  // namespace zandrel::cli
