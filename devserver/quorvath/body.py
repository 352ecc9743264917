"""Reading request bodies: a bounded stream over Content-Length or chunked transfer coding."""

from .errors import ApiError

JSON_LIMIT = 20 * 1024 * 1024
# A whole vault arrives in one import request: tens of thousands of encrypted items.
IMPORT_JSON_LIMIT = 128 * 1024 * 1024
UPLOAD_LIMIT = 525 * 1024 * 1024


class BodyTooLarge(ApiError):
    def __init__(self, limit):
        super().__init__(413, f"The request body is larger than the limit of {limit} bytes.")


class MalformedBody(ApiError):
    def __init__(self, message="The request body could not be read."):
        super().__init__(400, message)


class BodyStream:
    """The request body as a stream; knows whether it was read to the end."""

    def __init__(self, rfile, headers):
        self._rfile = rfile
        self._chunked = "chunked" in headers.get("Transfer-Encoding", "").lower()
        length = headers.get("Content-Length")
        if self._chunked:
            self._remaining = 0
        else:
            try:
                self._remaining = int(length) if length is not None else 0
            except ValueError:
                raise MalformedBody("Invalid Content-Length.") from None
            if self._remaining < 0:
                raise MalformedBody("Invalid Content-Length.")
        self.declared_length = None if self._chunked else self._remaining
        self._chunk_left = 0
        self._ended = not self._chunked and self._remaining == 0
        self.total = 0
        self.limit = None

    @property
    def finished(self):
        return self._ended

    def check_declared(self, limit):
        """Refuse early when the declared length is already over the limit."""
        self.limit = limit
        if self.declared_length is not None and self.declared_length > limit:
            raise BodyTooLarge(limit)

    def read(self, size=65536):
        if self._ended:
            return b""
        data = self._read_chunked(size) if self._chunked else self._read_plain(size)
        self.total += len(data)
        if self.limit is not None and self.total > self.limit:
            raise BodyTooLarge(self.limit)
        return data

    def read_all(self, limit):
        self.check_declared(limit)
        parts = []
        while True:
            data = self.read()
            if not data:
                return b"".join(parts)
            parts.append(data)

    def _read_plain(self, size):
        data = self._rfile.read(min(size, self._remaining))
        if not data:
            raise MalformedBody("The request body ended early.")
        self._remaining -= len(data)
        self._ended = self._remaining == 0
        return data

    def _read_chunked(self, size):
        if self._chunk_left == 0:
            line = self._rfile.readline(1024)
            try:
                self._chunk_left = int(line.split(b";", 1)[0].strip(), 16)
            except ValueError:
                raise MalformedBody("Invalid chunked encoding.") from None
            if self._chunk_left == 0:
                while self._rfile.readline(1024) not in (b"\r\n", b"\n", b""):
                    pass  # trailer fields are not used
                self._ended = True
                return b""
        data = self._rfile.read(min(size, self._chunk_left))
        if not data:
            raise MalformedBody("The request body ended early.")
        self._chunk_left -= len(data)
        if self._chunk_left == 0:
            self._rfile.readline(1024)
        return data
