#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmark: time from a press of the system-wide hot key to the balloons on screen, in the "ENG + RUS" manual run.
"""Hot key to balloon latency.

Runs the program from QUILLORA_PROGRAM_DIR (default build/bin of this
checkout) on a private desktop of the real-desktop test harness, starts a
manual run in the "ENG + RUS" mode with an xterm holding the focus, and
presses Alt+Q fifty times.  Each press is sent through the XTEST extension
from this process, so the time of the press is known to a fraction of a
millisecond (an xdotool process would add its own start-up); the balloons'
arrival is seen as MapNotify events on the root window by a thread that
blocks on its own X connection, so nothing is polled.

The floor is the same road without the program: a minimal X client of a
few lines grabs Alt+W on the root window the same way and, at each press,
takes its window down and maps a new one, as the program does with its
balloons; the same presser and the same detector time it.

Prints, for bench/run:
    hot key to balloon: median X ms, worst Y ms (50 presses)
    hot key to both balloons: median X ms, worst Y ms (50 presses)
    floor (bare X client, same grab and map): median X ms, worst Y ms (50 presses)
"""

import ctypes
import os
import select
import statistics
import subprocess
import sys
import threading
import time
from ctypes import POINTER, Structure, byref, c_char_p, c_int, c_long, c_uint, c_ulong, c_void_p

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))

PRESSES = 50
MANUAL = "БЕЗ ТАЙМЕРА "
MENU = "      НАЧАТЬ ТРЕНИНГ БЕЗ ТАЙМЕРА      "
START = "НАЧАТЬ ТРЕНИНГ"
BOTH = "ENG + RUS"
TITLE = "Quillora"

MAP_NOTIFY = 19
KEY_PRESS = 2
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
KEY_PRESS_MASK = 1 << 0
MOD1_MASK = 1 << 3
CW_OVERRIDE_REDIRECT = 1 << 9
GRAB_MODE_ASYNC = 1
# The bits of a window id that tell which X client made it.
CLIENT_MASK = ~0x1FFFFF


class XEvent(ctypes.Union):
    _fields_ = [("type", c_int), ("pad", c_long * 24)]


class XMapEvent(Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int),
                ("display", c_void_p), ("event", c_ulong), ("window", c_ulong),
                ("override_redirect", c_int)]


class XSetWindowAttributes(Structure):
    _fields_ = [("background_pixmap", c_ulong), ("background_pixel", c_ulong),
                ("border_pixmap", c_ulong), ("border_pixel", c_ulong),
                ("bit_gravity", c_int), ("win_gravity", c_int), ("backing_store", c_int),
                ("backing_planes", c_ulong), ("backing_pixel", c_ulong),
                ("save_under", c_int), ("event_mask", c_long),
                ("do_not_propagate_mask", c_long), ("override_redirect", c_int),
                ("colormap", c_ulong), ("cursor", c_ulong)]


def xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = c_void_p
    x.XOpenDisplay.argtypes = [c_char_p]
    x.XCloseDisplay.argtypes = [c_void_p]
    x.XDefaultRootWindow.restype = c_ulong
    x.XDefaultRootWindow.argtypes = [c_void_p]
    x.XConnectionNumber.argtypes = [c_void_p]
    x.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
    x.XPending.argtypes = [c_void_p]
    x.XNextEvent.argtypes = [c_void_p, POINTER(XEvent)]
    x.XFlush.argtypes = [c_void_p]
    x.XSync.argtypes = [c_void_p, c_int]
    x.XStringToKeysym.restype = c_ulong
    x.XStringToKeysym.argtypes = [c_char_p]
    x.XKeysymToKeycode.restype = ctypes.c_ubyte
    x.XKeysymToKeycode.argtypes = [c_void_p, c_ulong]
    x.XGrabKey.argtypes = [c_void_p, c_int, c_uint, c_ulong, c_int, c_int, c_int]
    x.XCreateWindow.restype = c_ulong
    x.XCreateWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_uint, c_int,
                                c_uint, c_void_p, c_ulong, POINTER(XSetWindowAttributes)]
    x.XMapWindow.argtypes = [c_void_p, c_ulong]
    x.XDestroyWindow.argtypes = [c_void_p, c_ulong]
    return x


def open_display(x, name):
    dpy = x.XOpenDisplay(name.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {name}")
    return dpy


class MapDetector:
    """Every window mapped on the root, with the moment its MapNotify arrived."""

    def __init__(self, display_name):
        self._x = xlib()
        self._dpy = open_display(self._x, display_name)
        root = self._x.XDefaultRootWindow(self._dpy)
        self._x.XSelectInput(self._dpy, root, SUBSTRUCTURE_NOTIFY_MASK)
        self._x.XSync(self._dpy, 0)
        self._fd = self._x.XConnectionNumber(self._dpy)
        self._lock = threading.Lock()
        self._maps = []  # (monotonic time, window id, override-redirect)
        self._stop = False
        self._thread = threading.Thread(target=self._loop, daemon=True)
        self._thread.start()

    def _loop(self):
        x, dpy = self._x, self._dpy
        event = XEvent()
        while not self._stop:
            if not x.XPending(dpy):
                select.select([self._fd], [], [], 0.05)
                continue
            x.XNextEvent(dpy, byref(event))
            now = time.monotonic()
            if event.type == MAP_NOTIFY:
                m = ctypes.cast(byref(event), POINTER(XMapEvent)).contents
                with self._lock:
                    self._maps.append((now, m.window, bool(m.override_redirect)))

    def maps_after(self, t, client=None):
        """Override-redirect windows mapped after t, of one client if given."""
        with self._lock:
            return [(when, wid) for when, wid, override in self._maps
                    if when > t and override
                    and (client is None or wid & CLIENT_MASK == client)]

    def close(self):
        self._stop = True
        self._thread.join(2)
        self._x.XCloseDisplay(self._dpy)


class Presser:
    """Presses a combination through the XTEST extension."""

    def __init__(self, display_name):
        self._x = xlib()
        self._xtst = ctypes.CDLL("libXtst.so.6")
        self._xtst.XTestFakeKeyEvent.argtypes = [c_void_p, c_uint, c_int, c_ulong]
        self._dpy = open_display(self._x, display_name)

    def keycode(self, name):
        return self._x.XKeysymToKeycode(self._dpy, self._x.XStringToKeysym(name.encode()))

    def press(self, modifier, key):
        """Sends modifier+key; returns the moment the key went down."""
        x, fake, dpy = self._x, self._xtst.XTestFakeKeyEvent, self._dpy
        mod, code = self.keycode(modifier), self.keycode(key)
        fake(dpy, mod, 1, 0)
        x.XSync(dpy, 0)
        pressed = time.monotonic()
        fake(dpy, code, 1, 0)
        x.XFlush(dpy)
        fake(dpy, code, 0, 0)
        fake(dpy, mod, 0, 0)
        x.XSync(dpy, 0)
        return pressed

    def close(self):
        self._x.XCloseDisplay(self._dpy)


def floor_client():
    """The bare X client of the floor: grabs Alt+W, maps a fresh window at each press."""
    x = xlib()
    dpy = open_display(x, os.environ["DISPLAY"])
    root = x.XDefaultRootWindow(dpy)
    code = x.XKeysymToKeycode(dpy, x.XStringToKeysym(b"w"))
    x.XGrabKey(dpy, code, MOD1_MASK, root, 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC)
    x.XSelectInput(dpy, root, KEY_PRESS_MASK)
    x.XSync(dpy, 0)
    print("ready", flush=True)
    attrs = XSetWindowAttributes()
    attrs.override_redirect = 1
    window = 0
    event = XEvent()
    while True:
        x.XNextEvent(dpy, byref(event))
        if event.type != KEY_PRESS:
            continue
        if window:
            x.XDestroyWindow(dpy, window)
        window = x.XCreateWindow(dpy, root, 800, 490, 300, 24, 0, 0, 0, None,
                                 CW_OVERRIDE_REDIRECT, byref(attrs))
        x.XMapWindow(dpy, window)
        x.XFlush(dpy)


def measure(presser, detector, modifier, key, client, maps_per_press, label):
    """Times PRESSES presses to the first and to the last window they map, in ms."""
    first, last = [], []
    for n in range(PRESSES):
        time.sleep(0.15)  # let the previous press's work and repaints finish
        pressed = presser.press(modifier, key)
        deadline = pressed + 10
        while len(detector.maps_after(pressed, client)) < maps_per_press:
            if time.monotonic() > deadline:
                raise RuntimeError(f"{label}: press {n + 1} mapped no window within 10 s")
            time.sleep(0.002)
        maps = detector.maps_after(pressed, client)[:maps_per_press]
        first.append((maps[0][0] - pressed) * 1000)
        last.append((maps[-1][0] - pressed) * 1000)
    return first, last


def summary(label, values):
    return (f"{label}: median {statistics.median(values):.1f} ms, "
            f"worst {max(values):.1f} ms ({len(values)} presses)")


def main():
    from harness import Desktop, wait_until

    with Desktop(timeout=600) as d:
        term = d.start_xterm("work")
        prog = d.start_program()
        d.wait_for_window(TITLE, 30, pid=prog.pid)
        d.wait_for_accessible_app(30)
        d.accessible("push button", START, within=TITLE, timeout=20)
        d.do_action("menu item", MENU)
        d.wait_for_window(MANUAL, 10, pid=prog.pid)
        d.do_action("radio button", BOTH, within=MANUAL)
        wait_until(lambda: d.is_checked(BOTH, role="radio button", within=MANUAL), 10,
                   "ENG + RUS did not become checked")

        detector = MapDetector(d.display)
        presser = Presser(d.display)
        try:
            started = time.monotonic()
            d.press(START, within=MANUAL)
            wait_until(lambda: len(detector.maps_after(started)) >= 2, 10,
                       "the start showed no pair")
            wait_until(lambda: not d.windows(MANUAL), 10, "the manual-mode window did not hide")
            d.activate_window(term.window)
            program_client = detector.maps_after(started)[0][1] & CLIENT_MASK

            english, pair = measure(presser, detector, "Alt_L", "q", program_client, 2,
                                    "the program")
            if term.received():
                raise RuntimeError(f"the xterm got keys meant for the hot key: "
                                   f"{term.received()!r}")

            floor_proc = subprocess.Popen(
                [sys.executable, os.path.abspath(__file__), "--floor-client"], env=d.env,
                stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True,
                start_new_session=True)
            # The desktop ends it with the xterms, by its process group.
            d._others.append(floor_proc)
            if floor_proc.stdout.readline().strip() != "ready":
                raise RuntimeError("the floor client did not start")
            floor, _ = measure(presser, detector, "Alt_L", "w", None, 1, "the floor client")
        finally:
            presser.close()
            detector.close()

    print(summary("hot key to balloon", english))
    print(summary("hot key to both balloons", pair))
    print(summary("floor (bare X client, same grab and map)", floor))


if __name__ == "__main__":
    if sys.argv[1:] == ["--floor-client"]:
        floor_client()
    else:
        main()
