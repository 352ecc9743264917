#pragma once
// Export and import: the same core actions as the window's export and import screens, with the
// file password read like the master password, progress on the terminal, and the export's file
// written only where the user said.
#include "arguments.h"
#include "output.h"

namespace zandrel::cli {

int runExport(Arguments& args, const Output& out);
int runImport(Arguments& args, const Output& out);

}  // namespace zandrel::cli
