#pragma once

namespace zandrel::host {

// Keeps keys and decrypted items out of core files and away from other processes of the same
// user that would attach with ptrace. Call first thing in main.
void disableCoreDumpsAndTracing();

}  // namespace zandrel::host
