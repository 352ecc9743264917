"""Answers scheduled by tests: the next requests that match get a chosen status, body or delay."""

import fnmatch
import threading


class Fault:
    def __init__(self, method, path, status, body, count, delay_ms, headers=None, repeat=1):
        self.method = method.upper()
        self.path = path
        self.status = status
        self.body = body
        self.count = count
        self.delay_ms = delay_ms
        self.headers = headers or {}
        self.repeat = repeat

    def matches(self, method, path, path_with_query):
        if self.method not in ("*", method):
            return False
        target = path_with_query if "?" in self.path else path
        if "*" in self.path:
            # Wildcards inside a path reach paths that hold ids the test cannot know in advance.
            return fnmatch.fnmatchcase(target, self.path.replace("[", "[[]").replace("?", "[?]"))
        return target == self.path


class FaultList:
    def __init__(self):
        self._faults = []
        self._lock = threading.Lock()

    def add(self, fault):
        with self._lock:
            self._faults.append(fault)

    def clear(self):
        with self._lock:
            self._faults.clear()

    def take(self, method, path, path_with_query):
        """The first fault matching this request, with one use counted off; None when none."""
        with self._lock:
            for fault in self._faults:
                if fault.matches(method, path, path_with_query):
                    fault.count -= 1
                    if fault.count <= 0:
                        self._faults.remove(fault)
                    return fault
        return None
