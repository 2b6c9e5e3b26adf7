#!/usr/bin/env python3
"""Start-up as a person sees it: from starting the process until its window is mapped.

Starts its own Xvfb and session bus, then, alternating, starts the editor, a bare Qt window
and the editor's main window made with Qt alone N times each (after one warm-up run each),
timing each until a top-level window with the expected title is mapped, and reading its peak
resident memory (VmHWM) half a second later. Prints each program's medians and the medians of
the paired ratios: the editor against the bare window, and the Qt-alone main window against
the bare window, which is what Qt itself needs for the same window. Figures, not a test: it
exits 0 whatever they are.

The map is seen through Xlib (MapNotify on the root window): `xdotool search --sync` polls
twice a second, too coarse for start-ups of a tenth of a second.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

EDITOR_TITLE = "Ferrowyn by Brannock"
BARE_TITLE = "Bare Qt window"
QT_MAIN_TITLE = "Main window in Qt alone"

# Xlib constants and the one event layout read here (XMapEvent / XPropertyEvent on 64-bit).
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PROPERTY_CHANGE_MASK = 1 << 22
PROPERTY_NOTIFY = 28
MAP_NOTIFY = 19


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class PropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong)]


class X11:
    """A connection that watches top-level windows being mapped on one display."""

    def __init__(self, display_name):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        x = ctypes.CDLL(path)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        # A window gone between its event and the question must not end the run.
        self._error_handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, event: 0)
        x.XSetErrorHandler(self._error_handler)
        self.x = x
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = x.XDefaultRootWindow(self.display)
        self.fd = x.XConnectionNumber(self.display)
        self.names = [x.XInternAtom(self.display, b"_NET_WM_NAME", 0),
                      x.XInternAtom(self.display, b"WM_NAME", 0)]
        x.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        x.XFlush(self.display)

    def title(self, window):
        for atom in self.names:
            kind, fmt = ctypes.c_ulong(), ctypes.c_int()
            count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            status = self.x.XGetWindowProperty(
                self.display, window, atom, 0, 1024, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
            if status == 0 and data.value:
                text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
                self.x.XFree(data)
                if text:
                    return text
        return ""

    def drain(self):
        """Forgets the events of earlier runs."""
        event = XEvent()
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, ctypes.byref(event))

    def wait_for_map(self, title, deadline):
        """The time a top-level window titled `title` was seen mapped, or None at the deadline."""
        mapped = set()
        event = XEvent()
        while True:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, ctypes.byref(event))
                now = time.monotonic()
                if event.type == MAP_NOTIFY:
                    window = ctypes.cast(ctypes.byref(event), ctypes.POINTER(MapEvent)).contents.window
                    # A title set after the map still counts, once it arrives.
                    self.x.XSelectInput(self.display, window, PROPERTY_CHANGE_MASK)
                    mapped.add(window)
                elif event.type == PROPERTY_NOTIFY:
                    window = ctypes.cast(ctypes.byref(event),
                                         ctypes.POINTER(PropertyEvent)).contents.window
                    if window not in mapped:
                        continue
                else:
                    continue
                if self.title(window) == title:
                    return now
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            select.select([self.fd], [], [], remaining)


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_once(x11, command, title, env, timeout):
    """Seconds to a mapped window and peak memory in KiB, or (None, None)."""
    x11.drain()
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        mapped = x11.wait_for_map(title, start + timeout)
        if mapped is None or process.poll() is not None:
            return None, None
        time.sleep(0.5)
        return mapped - start, peak_memory_kib(process.pid)
    finally:
        stop(process)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        stop(server)
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def start_session_bus(env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        stop(bus)
        raise RuntimeError("dbus-daemon did not start")
    return bus, address


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"),
                        help="build folder holding app/ferrowyn and the baselines in bench/")
    parser.add_argument("-n", "--runs", type=int, default=9, help="measured runs of each program")
    parser.add_argument("--timeout", type=float, default=30, help="seconds to wait for a window")
    args = parser.parse_args()

    programs = [
        ("Ferrowyn", [os.path.join(args.build, "app", "ferrowyn")], EDITOR_TITLE),
        ("bare Qt window", [os.path.join(args.build, "bench", "bare_window")], BARE_TITLE),
        # The same main window made with Qt alone: how much of the editor's time and memory
        # is Qt's own for what the window shows.
        ("main window in Qt alone", [os.path.join(args.build, "bench", "qt_main_window")],
         QT_MAIN_TITLE),
    ]
    for _, command, _ in programs:
        if not os.access(command[0], os.X_OK):
            print(f"startup_process: {command[0]} is missing; build first", file=sys.stderr)
            return 0

    with tempfile.TemporaryDirectory(prefix="ferrowyn-startup-") as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env["XDG_RUNTIME_DIR"] = runtime
        server, display = start_xvfb()
        bus = None
        try:
            env["DISPLAY"] = display
            bus, address = start_session_bus(env)
            env["DBUS_SESSION_BUS_ADDRESS"] = address
            x11 = X11(display)

            times = {name: [] for name, _, _ in programs}
            memory = {name: [] for name, _, _ in programs}
            for _, command, title in programs:
                run_once(x11, command, title, env, args.timeout)  # warm-up
            print(f"Start-up to a mapped window on Xvfb {display} with a session bus, "
                  f"{args.runs} runs each, alternating:")
            for run in range(1, args.runs + 1):
                row = []
                for name, command, title in programs:
                    seconds, kib = run_once(x11, command, title, env, args.timeout)
                    times[name].append(seconds)
                    memory[name].append(kib)
                    row.append(f"{name} " + (f"{seconds * 1000:6.1f} ms {kib / 1024:5.1f} MiB"
                                             if seconds is not None and kib else "no window"))
                print(f"  run {run}: " + ", ".join(row))
        finally:
            if bus:
                stop(bus)
            stop(server)

    editor, bare, qt_main = (name for name, _, _ in programs)
    print()
    for name, _, _ in programs:
        t = [s for s in times[name] if s is not None]
        m = [k for k in memory[name] if k]
        if t and m:
            print(f"{name:>23}: median {statistics.median(t) * 1000:6.1f} ms, "
                  f"peak memory median {statistics.median(m) / 1024:5.1f} MiB")
        else:
            print(f"{name:>23}: no window in any run")
    pairs = (("Editor / bare window", editor, bare),
             ("Main window in Qt alone / bare window", qt_main, bare),
             ("Editor / main window in Qt alone", editor, qt_main))
    for label, name, base in pairs:
        time_ratios = [e / b for e, b in zip(times[name], times[base]) if e and b]
        memory_ratios = [e / b for e, b in zip(memory[name], memory[base]) if e and b]
        if time_ratios and memory_ratios:
            print(f"{label}, median of {len(time_ratios)} paired ratios: "
                  f"time {statistics.median(time_ratios):.2f}, "
                  f"memory {statistics.median(memory_ratios):.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
