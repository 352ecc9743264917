import os
import random
import tempfile
import unittest

from quorvath import multipart
from quorvath.body import MalformedBody


class TrickleStream:
    """Hands out the body a few bytes at a time, so delimiters straddle reads."""

    def __init__(self, data, seed=1):
        self._data = data
        self._random = random.Random(seed)

    def read(self, size):
        count = min(size, self._random.randint(1, 7))
        chunk, self._data = self._data[:count], self._data[count:]
        return chunk


class MultipartTest(unittest.TestCase):
    def setUp(self):
        handle, self.path = tempfile.mkstemp()
        os.close(handle)
        self.addCleanup(lambda: os.path.exists(self.path) and os.unlink(self.path))

    def body(self, parts, boundary="XyZ"):
        out = b"preamble\r\n"
        for name, data in parts:
            out += (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{name}\"; "
                    f"filename=\"2.a|b|c\"\r\nContent-Type: application/octet-stream\r\n\r\n"
                    ).encode() + data + b"\r\n"
        return out + f"--{boundary}--\r\n".encode()

    def test_the_named_part_is_written_exactly_even_when_it_looks_like_a_delimiter(self):
        tricky = b"\r\n--XyQ\r\n--Xy_" + random.Random(7).randbytes(2000) + b"\r\n-"
        self.assertNotIn(b"\r\n--XyZ", tricky)
        body = self.body([("other", b"ignored"), ("data", tricky), ("more", b"x")])
        size, filename = multipart.save_file_part(
            TrickleStream(body), "multipart/form-data; boundary=XyZ", "data", self.path)
        with open(self.path, "rb") as f:
            self.assertEqual(f.read(), tricky)
        self.assertEqual((size, filename), (len(tricky), "2.a|b|c"))

    def test_empty_part_and_quoted_boundary(self):
        body = self.body([("data", b"")], boundary="a b")
        size, _ = multipart.save_file_part(
            TrickleStream(body), 'multipart/form-data; boundary="a b"', "data", self.path)
        self.assertEqual(size, 0)

    def test_malformed_bodies_are_refused(self):
        good = self.body([("data", b"abc")])
        cases = [
            ("no part named data", self.body([("file", b"abc")]), "multipart/form-data; boundary=XyZ"),
            ("truncated", good[:-12], "multipart/form-data; boundary=XyZ"),
            ("not multipart", good, "application/json"),
            ("no boundary", good, "multipart/form-data"),
        ]
        for name, body, content_type in cases:
            with self.subTest(name):
                with self.assertRaises(MalformedBody):
                    multipart.save_file_part(TrickleStream(body), content_type, "data", self.path)
