"""Streaming a multipart/form-data upload to disk, so large files never sit in memory."""

import os
import re

from .body import MalformedBody

_HEADER_LIMIT = 16 * 1024
_CHUNK = 256 * 1024


def boundary_of(content_type):
    match = re.search(r'boundary="?([^";]+)"?', content_type or "", re.IGNORECASE)
    if not content_type or not content_type.lower().startswith("multipart/form-data") or not match:
        raise MalformedBody("Expected a multipart/form-data body.")
    return match.group(1).encode("latin-1")


class _Reader:
    def __init__(self, stream):
        self._stream = stream
        self._buf = b""

    def _fill(self):
        data = self._stream.read(_CHUNK)
        if not data:
            raise MalformedBody("The multipart body ended early.")
        self._buf += data

    def take(self, count):
        while len(self._buf) < count:
            self._fill()
        data, self._buf = self._buf[:count], self._buf[count:]
        return data

    def until(self, delimiter, sink, limit=None):
        """Pass everything before `delimiter` to `sink` and consume the delimiter."""
        passed = 0
        while True:
            index = self._buf.find(delimiter)
            if index >= 0:
                sink(self._buf[:index])
                self._buf = self._buf[index + len(delimiter):]
                return
            keep = len(delimiter) - 1
            if len(self._buf) > keep:
                ready = self._buf[:len(self._buf) - keep]
                passed += len(ready)
                if limit is not None and passed > limit:
                    raise MalformedBody("A multipart header is too long.")
                sink(ready)
                self._buf = self._buf[len(ready):]
            self._fill()

    def drain(self):
        while self._stream.read(_CHUNK):
            pass


def _part_headers(raw):
    headers = {}
    for line in raw.decode("utf-8", "replace").split("\r\n"):
        name, sep, value = line.partition(":")
        if sep:
            headers[name.strip().lower()] = value.strip()
    disposition = headers.get("content-disposition", "")
    name = re.search(r'(?:^|;)\s*name="([^"]*)"', disposition)
    filename = re.search(r'(?:^|;)\s*filename="([^"]*)"', disposition)
    return (name.group(1) if name else None), (filename.group(1) if filename else None)


def save_file_part(stream, content_type, field_name, target_path):
    """Write the part named `field_name` to `target_path`; gives (size, file name).

    Other parts are read and dropped. A body without that part is refused.
    """
    boundary = boundary_of(content_type)
    reader = _Reader(stream)
    reader.until(b"--" + boundary, lambda _: None)
    found = None
    with open(target_path, "wb") as out:
        while True:
            ending = reader.take(2)
            if ending == b"--":
                break
            if ending != b"\r\n":
                raise MalformedBody("Malformed multipart boundary.")
            header = bytearray()
            reader.until(b"\r\n\r\n", header.extend, _HEADER_LIMIT)
            name, filename = _part_headers(bytes(header))
            wanted = name == field_name and found is None
            size = [0]

            def sink(data, wanted=wanted, size=size):
                size[0] += len(data)
                if wanted:
                    out.write(data)

            reader.until(b"\r\n--" + boundary, sink)
            if wanted:
                found = (size[0], filename)
    reader.drain()
    if found is None:
        os.unlink(target_path)
        raise MalformedBody(f"The multipart body has no part named '{field_name}'.")
    return found
