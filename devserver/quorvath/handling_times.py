"""How long the server itself took over each recent request, so that a client's benchmark can
take the server's share out of what it measured end to end."""

import collections
import threading

_KEPT = 200


class HandlingTimes:
    def __init__(self):
        self._entries = collections.deque(maxlen=_KEPT)
        self._lock = threading.Lock()

    def add(self, method, path, milliseconds):
        with self._lock:
            self._entries.append({"method": method, "path": path, "ms": milliseconds})

    def recent(self):
        """Oldest first."""
        with self._lock:
            return list(self._entries)

    def clear(self):
        with self._lock:
            self._entries.clear()
