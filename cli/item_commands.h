#pragma once
// The commands that change items: create and edit read one item as JSON on standard input, in
// the shape `get ID item --json` prints; delete and restore take an id. All of them save through
// the same core steps as the application's item form and item menu.
#include "arguments.h"
#include "output.h"

namespace zandrel::cli {

int runCreate(Arguments& args, const Output& out);
int runEdit(Arguments& args, const Output& out);
int runDelete(Arguments& args, const Output& out);
int runRestore(Arguments& args, const Output& out);

}  // namespace zandrel::cli
