#pragma once
// The commands of zandrel-cli. Each reads its own options, prints through `out`, and returns the
// exit status; failures are thrown (UsageError for a wrong call, std::exception otherwise).
#include "arguments.h"
#include "output.h"

namespace zandrel::cli {

int runGenerate(Arguments& args, const Output& out);
int runTotp(Arguments& args, const Output& out);
int runStrength(Arguments& args, const Output& out);
int runSshKeygen(Arguments& args, const Output& out);
int runSshFingerprint(Arguments& args, const Output& out);

}  // namespace zandrel::cli
