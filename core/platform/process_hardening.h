#pragma once
// The process-wide protections every Zandrel program turns on first thing in main, kept in one
// small file so they are easy to audit.

namespace zandrel {

// Keeps keys and decrypted items out of core files and away from other processes of the same
// user that would attach with ptrace or read /proc/<pid>/mem. A failure is reported on standard
// error and the program goes on: refusing to start would protect nothing.
void disableCoreDumpsAndTracing();

}  // namespace zandrel
