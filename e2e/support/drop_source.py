#!/usr/bin/python3
"""Drags addresses onto a point of the screen and drops them there, as a file manager or a
browser's address bar does, for the desktop tests.

    drop_source.py X Y URI [URI ...]

Opens a small GTK window offering the URIs as "text/uri-list" and drives the X pointer
through XTEST (press on the window, move to X,Y in steps, hover, release), so the target
gets a real XDND drag and drop. Prints "dropped" or "refused" (whether the target took the
drop) once the drag has ended, and exits.

Needs Debian's python3-gi with GTK 3 and libXtst (the interpreter is /usr/bin/python3 on
purpose: a python3 of its own elsewhere on the PATH has no gi).
"""

import ctypes
import os
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

SOURCE_X, SOURCE_Y, SOURCE_SIZE = 10, 10, 60
STEP_MS = 25
STEPS = 30
HOVER_MOVES = 10


class Pointer:
    """The X server's core pointer, moved and pressed through XTEST."""

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("drop_source: no X display")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, int(x), int(y), 0)
        self.x11.XFlush(self.display)

    def button(self, pressed):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1 if pressed else 0, 0)
        self.x11.XFlush(self.display)


def give_up():
    print("drop_source: the drag never ended", file=sys.stderr, flush=True)
    os._exit(2)


def main():
    target_x, target_y = int(sys.argv[1]), int(sys.argv[2])
    uris = sys.argv[3:]
    pointer = Pointer()

    window = Gtk.Window(title="drop source")
    window.move(SOURCE_X, SOURCE_Y)
    window.set_default_size(SOURCE_SIZE, SOURCE_SIZE)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label="⇲"))
    window.add(area)
    area.drag_source_set(
        Gdk.ModifierType.BUTTON1_MASK,
        [Gtk.TargetEntry.new("text/uri-list", 0, 0)],
        Gdk.DragAction.COPY | Gdk.DragAction.LINK,
    )
    area.connect("drag-data-get", lambda _w, _ctx, data, _info, _time: data.set_uris(uris))
    refused = []
    area.connect("drag-failed", lambda *_: refused.append(True) and False)

    def drag_end(*_):
        print("refused" if refused else "dropped", flush=True)
        GLib.timeout_add(100, Gtk.main_quit)

    area.connect("drag-end", drag_end)

    start_x, start_y = SOURCE_X + SOURCE_SIZE // 2, SOURCE_Y + SOURCE_SIZE // 2
    path = [(start_x + (target_x - start_x) * i / STEPS, start_y + (target_y - start_y) * i / STEPS) for i in range(1, STEPS + 1)]
    # Hovering: XDND asks the target again on every move, and the engine answers late.
    path += [(target_x + (i % 2), target_y) for i in range(HOVER_MOVES)]

    def step():
        if path:
            pointer.move(*path.pop(0))
            return True
        pointer.button(False)
        return False

    def start(*_):
        pointer.move(start_x, start_y)
        pointer.button(True)
        GLib.timeout_add(STEP_MS, step)
        return False

    window.connect("map-event", lambda *_: GLib.timeout_add(300, start) and False)
    window.connect("destroy", Gtk.main_quit)
    GLib.timeout_add_seconds(30, give_up)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
