#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs PNG images into one Windows icon file (.ico) with PNG-compressed entries.

    make_ico.py OUT.ico IN-16.png IN-24.png ...

Each PNG must be square, 1 to 256 pixels a side; the entries are written smallest
first. Windows Vista and later read PNG entries of every size.
"""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit(f"{name}: not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        raise SystemExit(f"{name}: {width}x{height}, an icon entry must be square and at most 256")
    return width


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    entries = []
    for name in argv[2:]:
        with open(name, "rb") as f:
            data = f.read()
        entries.append((png_size(data, name), data))
    entries.sort(key=lambda e: e[0])
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    for size, data in entries:
        side = 0 if size == 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(argv[1], "wb") as out:
        out.write(header + directory + b"".join(data for _, data in entries))


if __name__ == "__main__":
    main(sys.argv)
