"""A real X display for the desktop game: a private Xvfb server, the game's
window, its pictures, keys sent to it and the window closed as a window manager
closes it.  Used by the window test and the window benchmarks."""

import ctypes
import os
import subprocess
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1600, 1200

# The VGA palette, index -> (r, g, b).
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
INDEX_OF = {rgb: i for i, rgb in enumerate(PALETTE)}


class Image:
    """An RGB picture, row by row, 3 bytes a pixel."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def index(self, x, y):
        """The palette index of a pixel, or None for a colour outside the palette."""
        return INDEX_OF.get(self.rgb(x, y))

    def row(self, y):
        return self.data[y * self.width * 3:(y + 1) * self.width * 3]


def parse_ppm(raw):
    # P6 <w> <h> <max>\n<data>
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        if raw[pos:pos + 1] == b"#":
            pos = raw.index(b"\n", pos) + 1
            continue
        end = pos
        while not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit PPM picture")
    width, height = int(fields[1]), int(fields[2])
    data = raw[pos + 1:pos + 1 + width * height * 3]
    return Image(width, height, data)


def read_picture(path):
    """A PNG (or any picture ImageMagick reads) as an Image."""
    return parse_ppm(subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                                    capture_output=True).stdout)


def picture_area(window_width, window_height, scale="sharp"):
    """Where the game's 4:3 picture lies in a window of this size, by the game's
    rule: a whole multiple of 640x480 where it fills at least 90 % of the side
    that limits it (or always, with --scale=whole), else the largest 4:3 area;
    centred."""
    width_limits = window_width * 3 <= window_height * 4
    factor = min(window_width // 640, window_height // 480)
    if factor >= 1:
        filled, side = (640 * factor, window_width) if width_limits else (480 * factor, window_height)
        if scale == "whole" or filled * 10 >= side * 9:
            w, h = 640 * factor, 480 * factor
            return (window_width - w) // 2, (window_height - h) // 2, w, h
    if width_limits:
        w, h = window_width, min(window_height, round(window_width * 3 / 4))  # halves to even
    else:
        w, h = min(window_width, round(window_height * 4 / 3)), window_height
    return (window_width - w) // 2, (window_height - h) // 2, w, h


def window_point(window_width, window_height, picture_width, picture_height, x, y):
    """The window pixel at the centre of picture pixel (x, y)."""
    ax, ay, aw, ah = picture_area(window_width, window_height)
    return (ax + ((2 * x + 1) * aw) // (2 * picture_width), ay + ((2 * y + 1) * ah) // (2 * picture_height))


def scaled_differences(window, picture, skip=None):
    """How many pixels of the picture the window does not show exactly at the
    centre of where the picture pixel lies (the game scales sharply: the display
    pixel under each game pixel's centre is that pixel's colour alone), and how
    many pixels of the border around the picture are not black.  skip(x, y) may
    exclude picture pixels (a blinking cursor)."""
    ax, ay, aw, ah = picture_area(window.width, window.height)
    columns = [ax + ((2 * x + 1) * aw) // (2 * picture.width) for x in range(picture.width)]
    index3 = [3 * c + k for c in columns for k in range(3)]
    differing = 0
    for y in range(picture.height):
        row = window.row(ay + ((2 * y + 1) * ah) // (2 * picture.height))
        shown = bytes(map(row.__getitem__, index3))
        expected = picture.row(y)
        if shown != expected:
            for x in range(picture.width):
                if shown[x * 3:x * 3 + 3] != expected[x * 3:x * 3 + 3] and not (skip and skip(x, y)):
                    differing += 1
    for dy in range(window.height):
        row = window.row(dy)
        border = row if dy < ay or dy >= ay + ah else row[:ax * 3] + row[(ax + aw) * 3:]
        if any(border):
            differing += sum(1 for i in range(0, len(border), 3) if any(border[i:i + 3]))
    return differing


class XServer:
    """A private Xvfb server on a free display number, black behind the windows.
    It does not reset when its last client leaves, so that the short-lived
    clients of a test never find it between two lives."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, window_manager=False, options=()):
        """options: more of Xvfb's, such as leaving out an extension."""
        read_end, write_end = os.pipe()
        self.window_manager = None
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-br", "-noreset", *options],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self._wait_until_ready()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        self.env.pop("SDL_VIDEODRIVER", None)
        # In the sanitizer builds, the one-time allocations of the system's libraries
        # are not the game's leaks.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan_suppressions.txt")
        lsan = self.env.get("LSAN_OPTIONS", "")
        self.env["LSAN_OPTIONS"] = (lsan + ":" if lsan else "") + f"suppressions={suppressions}:print_suppressions=0"
        self.env.pop("WAYLAND_DISPLAY", None)
        if window_manager:
            # Full screen, the usable area and the window's frame come from a window manager.
            self.window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def _wait_until_ready(self, timeout=10):
        x = _xlib()
        deadline = time.monotonic() + timeout
        while True:
            d = x.XOpenDisplay(self.display.encode())
            if d:
                x.XCloseDisplay(d)
                return
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.process.kill()
                raise RuntimeError(f"Xvfb on {self.display} takes no connections")
            time.sleep(0.05)

    def close(self):
        if self.window_manager is not None:
            self.window_manager.terminate()
            self.window_manager.wait(timeout=10)
        self.process.terminate()
        self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run(self, *args, **kwargs):
        return subprocess.run(list(args), env=self.env, check=True, capture_output=True, text=True, **kwargs)

    def find_window(self, timeout=10):
        """The game's window once it is on the screen: a window that exists but is
        not mapped yet cannot be captured."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^SAPPERON( - modern rules)?$"],
                                   env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.02)
        raise RuntimeError("no SAPPERON window appeared")

    def capture(self, window):
        raw = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"], env=self.env, check=True,
                             capture_output=True).stdout
        return parse_ppm(raw)

    def keys(self, window, *names):
        self.run("xdotool", "windowfocus", "--sync", str(window))
        self.run("xdotool", "key", "--delay", "40", *names)

    def type_text(self, window, text):
        self.run("xdotool", "windowfocus", "--sync", str(window))
        self.run("xdotool", "type", "--delay", "40", text)

    def resize(self, window, width, height):
        self.run("xdotool", "windowsize", str(window), str(width), str(height))

    def close_window(self, window):
        """Asks the window to close, as a window manager's close button does
        (WM_DELETE_WINDOW)."""
        send_delete_window(self.display, window)

    def wait_for(self, window, check, timeout=10, what="the picture"):
        """Captures the window until check(image) holds; returns that image."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.capture(window)
            if check(image):
                return image
            if time.monotonic() > deadline:
                # Keep the last picture for whoever looks into the failure.
                fd, path = tempfile.mkstemp(prefix="sapperon-window-", suffix=".ppm")
                with os.fdopen(fd, "wb") as f:
                    f.write(b"P6 %d %d 255\n" % (image.width, image.height) + image.data)
                raise AssertionError(f"timed out waiting for {what}; the window's last picture is in {path}")
            time.sleep(0.05)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class _XImageHead(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    return x


def send_delete_window(display, window):
    x = _xlib()
    d = x.XOpenDisplay(display.encode())
    if not d:
        raise RuntimeError("cannot open the X display")
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x.XSendEvent(d, window, 0, 0, ctypes.byref(event))
    x.XFlush(d)
    x.XCloseDisplay(d)


class ScreenPixel:
    """Fast reads of single pixels of the whole screen (the root window), for
    timing how soon a picture appears."""

    def __init__(self, display):
        self.x = _xlib()
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError("cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.d)

    def rgb(self, sx, sy):
        pointer = self.x.XGetImage(self.d, self.root, sx, sy, 1, 1, 0xFFFFFF, 2)  # ZPixmap
        image = _XImageHead.from_address(pointer)
        # A 24-bit screen keeps a pixel in 32 bits, blue in the lowest byte.
        value = ctypes.c_uint32.from_address(image.data).value
        self.x.XFree(image.data)
        self.x.XFree(pointer)
        return (value >> 16) & 255, (value >> 8) & 255, value & 255

    def region(self, sx, sy, width, height):
        """The raw pixels of a rectangle of the screen, to tell whether it changed."""
        pointer = self.x.XGetImage(self.d, self.root, sx, sy, width, height, 0xFFFFFF, 2)
        image = _XImageHead.from_address(pointer)
        data = ctypes.string_at(image.data, image.bytes_per_line * height)
        self.x.XFree(image.data)
        self.x.XFree(pointer)
        return data

    def window(self, window):
        """The whole picture of a window as an Image, read in this process (no
        ImageMagick started): quick enough to catch a picture that shows briefly."""
        x = self.x
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        root, left, top = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        x.XGetGeometry(self.d, window, ctypes.byref(root), ctypes.byref(left), ctypes.byref(top),
                       ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
        w, h = width.value, height.value
        pointer = x.XGetImage(self.d, window, 0, 0, w, h, 0xFFFFFF, 2)  # ZPixmap
        if not pointer:
            raise RuntimeError("the window's picture cannot be read")
        image = _XImageHead.from_address(pointer)
        stride = image.bytes_per_line
        raw = ctypes.string_at(image.data, stride * h)
        x.XFree(image.data)
        x.XFree(pointer)
        if stride != w * 4:
            raw = b"".join(raw[y * stride:y * stride + w * 4] for y in range(h))
        # 32 bits a pixel, blue in the lowest byte: to red, green, blue.
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
        return Image(w, h, bytes(rgb))

    def close(self):
        self.x.XCloseDisplay(self.d)
