#pragma once
// The commands that sign in to a server and manage the stored account. They share the
// application's data directory and secret store (see Session), so the desktop application and the
// command line are signed in together.
#include "arguments.h"
#include "output.h"

namespace zandrel::cli {

int runLogin(Arguments& args, const Output& out);
int runLogout(Arguments& args, const Output& out);
int runSync(Arguments& args, const Output& out);
int runStatus(Arguments& args, const Output& out);

}  // namespace zandrel::cli
