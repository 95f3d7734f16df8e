#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the installed program from its menu entry, as a desktop menu does,
and checks through the accessibility tree that the welcome window shows its
picture and texts; then ends the program through the calculator's Έξοδος.
Runs inside the package install test's throwaway root, on its Xvfb."""
import os
import struct
import subprocess
import sys
import time
import zlib

import pyatspi

from atspi_helpers import application, showing, wait_for

WELCOME_TITLE = "Εφαρμογή υπολογισμού δόσεων φαρμάκων"
WELCOME_TEXTS = [
    (pyatspi.ROLE_LABEL, "Δοσολογία φαρμάκων για παιδιά"),
    (pyatspi.ROLE_LABEL, "Αγαπητοί γονείς, συμβουλευτείτε την εφαρμογή μας για την σωστή "
                         "δοσολογία φαρμάκων στα παιδιά έως 12 ετών."),
    (pyatspi.ROLE_PUSH_BUTTON, "Είσοδος"),
    (pyatspi.ROLE_PUSH_BUTTON, "Συντελεστές εφαρμογής"),
]
PICTURE = "Φάρμακο που αδειάζει σε δοσομετρικό ποτήρι"
WINDOW_GREY = (0xE0, 0xE0, 0xE0)


def window(app, title):
    """A showing top-level window of the program, whatever role the toolkit gives it."""
    for child in app:
        if child is not None and child.name == title and child.getState().contains(pyatspi.STATE_SHOWING):
            return child
    return None


def screen():
    """The X screen as (width, height, rows of (r, g, b)), read from xwd's dump."""
    raw = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout
    header = struct.unpack(">25I", raw[:100])
    header_size, width, height, byte_order = header[0], header[4], header[5], header[7]
    bits_per_pixel, bytes_per_line, ncolours = header[11], header[12], header[19]
    assert bits_per_pixel in (24, 32), f"xwd wrote {bits_per_pixel} bits per pixel"
    step = bits_per_pixel // 8
    pixels = raw[header_size + 12 * ncolours:]
    order = "little" if byte_order == 0 else "big"
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + step * width]
        values = [int.from_bytes(line[x:x + step], order) for x in range(0, step * width, step)]
        rows.append([((v >> 16) & 255, (v >> 8) & 255, v & 255) for v in values])
    return width, height, rows


def write_png(path, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    body = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(body)) + chunk(b"IEND", b""))


def crop(rows, extents):
    return [row[extents.x:extents.x + extents.width] for row in rows[extents.y:extents.y + extents.height]]


def ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"  # a zombie has ended
    except FileNotFoundError:
        return True


def main():
    desktop_file = sys.argv[1]  # then where to save a screenshot of the welcome window
    # What a screen reader's start sets; the menu entry itself is launched as is.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    subprocess.run(["gio", "launch", desktop_file], env=env, check=True)

    app = wait_for(lambda: application("dosologia"), "the program on the accessibility bus")
    welcome = wait_for(lambda: window(app, WELCOME_TITLE), "the welcome window")
    for role, name in WELCOME_TEXTS:
        wait_for(lambda: showing(welcome, role, name), f"{pyatspi.Role(role)} '{name}' in the welcome window")
    picture = wait_for(lambda: showing(welcome, pyatspi.ROLE_IMAGE, PICTURE), "the welcome picture")
    # The picture's place on the screen must show a drawing: a picture that
    # failed to load (no JPEG support) leaves it the window's plain grey.
    # Showing may come a moment before the first paint: look until it is drawn.
    def drawn_picture():
        _, _, rows = screen()
        drawn = crop(rows, picture.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        colours = {pixel for row in drawn for pixel in row}
        not_grey = sum(pixel != WINDOW_GREY for row in drawn for pixel in row) / (len(drawn) * len(drawn[0]))
        if len(colours) > 50 and not_grey > 0.05:
            return rows, len(colours), not_grey
        print(f"the welcome picture is not drawn yet: {len(colours)} colours, {not_grey:.0%} not grey")
        return None
    rows, colours, not_grey = wait_for(drawn_picture, "the welcome picture drawn on the screen", seconds=30)
    write_png(sys.argv[2], crop(rows, welcome.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)))
    print(f"welcome window shown: {len(WELCOME_TEXTS)} texts and a picture of {colours} colours, "
          f"{not_grey:.0%} of it not grey; screenshot in {sys.argv[2]}")

    pid = app.get_process_id()
    showing(welcome, pyatspi.ROLE_PUSH_BUTTON, "Είσοδος").queryAction().doAction(0)
    end = wait_for(lambda: showing(app, pyatspi.ROLE_PUSH_BUTTON, "Έξοδος"), "the calculator's Έξοδος button")
    end.queryAction().doAction(0)
    wait_for(lambda: ended(pid), "the program's end")
    print("the program ended through Έξοδος")


if __name__ == "__main__":
    main()
