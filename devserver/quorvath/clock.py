"""The server's notion of now, which tests may shift, and the date format it writes."""

import datetime
import threading

UTC = datetime.timezone.utc


class Clock:
    def __init__(self, offset_seconds=0.0):
        self._offset = datetime.timedelta(seconds=offset_seconds)
        self._lock = threading.Lock()

    def set_offset(self, seconds):
        with self._lock:
            self._offset = datetime.timedelta(seconds=seconds)

    def now(self):
        with self._lock:
            offset = self._offset
        return datetime.datetime.now(UTC) + offset

    def timestamp(self):
        return self.now().timestamp()

    def now_iso(self):
        return format_iso(self.now())


def format_iso(moment):
    """ISO 8601 in UTC with seven fraction digits and a `Z`, the form the server's runtime prints."""
    return moment.astimezone(UTC).strftime("%Y-%m-%dT%H:%M:%S.%f") + "0Z"


def parse_iso(text):
    """Read an ISO 8601 date-time as clients send it; None when it is not one.

    Accepts a `Z` or numeric offset and any number of fraction digits; a date without a zone
    is taken as UTC.
    """
    if not isinstance(text, str) or not text:
        return None
    value = text.strip()
    if value.endswith(("Z", "z")):
        value = value[:-1] + "+00:00"
    if "." in value:
        head, _, tail = value.partition(".")
        digits = ""
        while tail and tail[0].isdigit():
            digits, tail = digits + tail[0], tail[1:]
        value = f"{head}.{(digits + '000000')[:6]}{tail}"
    try:
        moment = datetime.datetime.fromisoformat(value)
    except ValueError:
        return None
    if moment.tzinfo is None:
        moment = moment.replace(tzinfo=UTC)
    return moment.astimezone(UTC)
