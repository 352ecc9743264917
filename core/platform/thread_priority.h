#pragma once
// Bookkeeping that nobody waits for should not take the processor from work someone does wait
// for: on a machine with two cores, a background write competes with the drawing of the change.

namespace zandrel {

// Lowers the calling thread's scheduling priority (its nice value) for the rest of its life; the
// process's other threads keep theirs. Best effort: nothing happens where it is not allowed.
void lowerCurrentThreadPriority();

}  // namespace zandrel
