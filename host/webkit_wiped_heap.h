#pragma once
// The web view copies every bridge message and answer in this process too, with an allocator of
// its own that never clears what it frees. Told by the variable `Malloc`, it takes the C library's
// heap instead, whose freed blocks the program wipes (platform/wiping_heap.cpp). WebKit reads the
// variable once, while its libraries start, before main; a program that links this finds it set
// then (see the .cpp), without its environment or its page processes' ever holding it.
namespace zandrel::host {

// Call first thing in main: from here on the environment reads as it is. Tells whether WebKit's
// allocations in this process land in the C library's heap.
bool settleWebKitOnTheWipedHeap();

// Whether WebKit's allocations in this process land in the C library's heap.
bool webKitAllocatesFromTheCHeap();

}  // namespace zandrel::host
