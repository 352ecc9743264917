#pragma once
// Gives the pages of freed heap memory back to the system. The allocator keeps what a large vault
// used (in every thread's arena) for reuse, so without this a locked app stays as big as an open
// one, and each unlock's short-lived buffers add to what it holds.
namespace zandrel {

// Once, at the start of a program that opens vaults again and again (before its threads start).
void giveFreedMemoryBackAsItGoes();
void returnFreedMemory();

}  // namespace zandrel
