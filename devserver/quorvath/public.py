"""Endpoints without an account: server configuration, website icons, the breach range fixture."""

import hashlib
import random
import re
import struct
import zlib

from .app import Response
from .errors import PlainTextError

SERVER_VERSION = "2025.9.0"
_HOST = re.compile(r"^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\.[A-Za-z0-9-]{1,63})+$")
_PREFIX = re.compile(r"^[0-9A-Fa-f]{5}$")
_ICON_SIZE = 16


def config(request):
    base = request.services.base_url
    return {
        "version": SERVER_VERSION, "gitHash": "devserver", "server": None,
        "environment": {"vault": base, "api": f"{base}/api", "identity": f"{base}/identity",
                        "notifications": None, "sso": ""},
        "featureStates": {}, "object": "config",
    }


def _png(width, height, rgb):
    """A solid-colour PNG, encoded by hand since the standard library has no image writer."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + bytes(rgb) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def icon(request, host):
    if not _HOST.match(host):
        raise PlainTextError(404, "Not Found")
    colour = hashlib.sha256(host.lower().encode("ascii")).digest()[:3]
    return Response(200, _png(_ICON_SIZE, _ICON_SIZE, colour), "image/png",
                    {"Cache-Control": "public, max-age=604800"})


def pwned_range(request, prefix):
    """Lines `<suffix>:<count>` for the fixture's digests under the prefix, padded with a few
    random lines that match nothing, as the public service pads its answers."""
    if not _PREFIX.match(prefix):
        raise PlainTextError(400, "The hash prefix was not in a valid format")
    prefix = prefix.upper()
    with request.services.store.transaction() as db:
        rows = db.execute("SELECT sha1, count FROM pwned WHERE substr(sha1, 1, 5) = ?",
                          (prefix,)).fetchall()
    lines = {row["sha1"][5:]: row["count"] for row in rows}
    rng = random.SystemRandom()
    for _ in range(rng.randint(3, 6)):
        suffix = "".join(rng.choice("0123456789ABCDEF") for _ in range(35))
        lines.setdefault(suffix, rng.randint(1, 50))
    text = "".join(f"{suffix}:{count}\r\n" for suffix, count in sorted(lines.items()))
    return Response(200, text.encode("ascii"), "text/plain")


def register_routes(router):
    router.add("GET", "/api/config", config, auth=False)
    router.add("GET", "/icons/{host}/icon.png", icon, auth=False)
    router.add("GET", "/range/{prefix}", pwned_range, auth=False)
