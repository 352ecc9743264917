"""How long the server itself took over each recent request, so that a client's benchmark can
take the server's share out of what it measured end to end."""

import collections
import threading

_KEPT = 200
# A request's time is known only once its last byte is written, so a client that has read the
# answer may ask before it is kept; asking waits this long at most for requests still answering.
_SETTLE_SECONDS = 2.0


class HandlingTimes:
    def __init__(self):
        self._entries = collections.deque(maxlen=_KEPT)
        self._answering = 0
        self._changed = threading.Condition()

    def begin(self):
        with self._changed:
            self._answering += 1

    def end(self, method, path, milliseconds):
        """Ends a begun request; without a time it was dropped and is not kept."""
        with self._changed:
            self._answering -= 1
            if milliseconds is not None:
                self._entries.append({"method": method, "path": path, "ms": milliseconds})
            self._changed.notify_all()

    def recent(self):
        """Oldest first, once the requests being answered have ended."""
        with self._changed:
            self._changed.wait_for(lambda: self._answering == 0, _SETTLE_SECONDS)
            return list(self._entries)

    def clear(self):
        with self._changed:
            self._changed.wait_for(lambda: self._answering == 0, _SETTLE_SECONDS)
            self._entries.clear()
