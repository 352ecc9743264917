"""What an X window shows, read back from the X server, for the window benchmarks that time a
change of screen up to the moment it is drawn: a frame is a checksum of the window's pixels, so
the time a screen appeared is the time its checksum first came up. Uses libX11 through ctypes,
so it needs nothing beyond the X client library every desktop has."""
import ctypes
import ctypes.util
import time
import zlib

_ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
_Z_PIXMAP = 2


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to the pixel data and its row length.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_char * 256)]


class WindowFrames:
    """Reads the pixels of one window into one image kept for the whole run."""

    def __init__(self, window_id):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XGetImage.restype = ctypes.POINTER(_XImage)
        self._x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self._x.XGetSubImage.restype = ctypes.POINTER(_XImage)
        self._x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                         ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(_XImage),
                                         ctypes.c_int, ctypes.c_int]
        self._x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                 ctypes.POINTER(_XWindowAttributes)]
        self._display = self._x.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("cannot open the X display")
        self._window = window_id
        attributes = _XWindowAttributes()
        self._x.XGetWindowAttributes(self._display, window_id, ctypes.byref(attributes))
        self._width, self._height = attributes.width, attributes.height
        self._image = self._x.XGetImage(self._display, window_id, 0, 0, self._width, self._height, _ALL_PLANES,
                                        _Z_PIXMAP)
        if not self._image:
            raise RuntimeError(f"cannot read window {window_id:#x}")
        self._size = self._image.contents.bytes_per_line * self._height

    def checksum(self):
        self._x.XGetSubImage(self._display, self._window, 0, 0, self._width, self._height, _ALL_PLANES, _Z_PIXMAP,
                             self._image, 0, 0)
        return zlib.crc32(ctypes.string_at(self._image.contents.data, self._size))

    def until_settled(self, started, settle=0.6, timeout=10.0, before=None):
        """Polls from `started` (time.monotonic()) until the window has shown one frame, other than
        `before`, for `settle` seconds; answers the seconds from `started` to the moment that frame
        first came up, and the frame. A blinking caret would never settle: the session turns
        blinking off (see lock_swap.sh)."""
        last, last_since, first_seen = None, None, {}
        while True:
            now = time.monotonic()
            frame = self.checksum()
            first_seen.setdefault(frame, now)
            if frame != last:
                last, last_since = frame, now
            elif last != before and now - last_since >= settle:
                return first_seen[last] - started, last
            if now - started > timeout:
                raise RuntimeError(f"the window did not settle within {timeout} s")
            time.sleep(0.002)
