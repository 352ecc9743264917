#pragma once
// The send commands: `send list`, `send create`, `send delete ID` and `send remove-password ID`,
// all through the same core actions as the application's send screens.
#include "arguments.h"
#include "output.h"

namespace zandrel::cli {

int runSend(Arguments& args, const Output& out);

}  // namespace zandrel::cli
