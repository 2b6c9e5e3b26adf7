#!/usr/bin/env python3
"""Writes the seed corpus: the byte fixtures the tests use, one folder a fuzz target."""
import os
import sys


def seem_text(text, length, fill):
    out = bytearray()
    for c in text:
        out += bytes([0, c])
    out += b"\0\0"
    out += bytes([fill]) * (length - len(out))
    return bytes(out)


def record(parent, name, tail=0):
    r = bytearray([tail]) * 22
    r[0] = 0x11
    r[1] = parent
    r[2:6] = b"\x22\x23\x24\x25"
    r[6:6 + len(name)] = name
    if len(name) < 16:
        r[6 + len(name)] = 0
    return bytes(r)


def scheme(name=b"AB"):
    image = bytearray((i * 7 + 1) & 0xFF for i in range(304))
    area = bytearray(43)
    for k, c in enumerate(name):
        area[2 * k + 1] = c
    image[8:51] = area
    return bytes(image)


new_scheme = bytes([0, 0x53, 0, 0x43, 0, 0x48, 0, 0]) + bytes(43) + b"\x3f" + bytes(252)
features = bytearray(122)
features[68] = 0x10
features[65] = 0x04
options = bytearray(449)
options[35], options[39], options[128] = 1, 2, 5
gain = bytearray(b"\x33" * 90)
gain[13], gain[25], gain[49], gain[73], gain[78] = 5, 0, 8, 12, 3

corpus = {
    "seem_text": [seem_text(b"A", 34, 0xFF), seem_text(b"Caf\xe9 ABCDEFGHIJK", 34, 0xFF),
                  seem_text(b"Abc", 30, 0), seem_text(b"", 26, 0xFF), b"\x41\x42\x43"],
    "menu_file": [b"HEADER1234" + record(255, b"Main") + record(0, b"Games", 0x7a)
                  + record(255, b"Settings") + record(2, b"Tones"),
                  b"HEADER1234", b"HEADER1234" + record(1, b"X" * 16) + b"trail",
                  b"HEADER1234" + record(255, b"A") + bytes(15)],
    "colour_scheme": [scheme(), scheme(b"A" * 21), new_scheme, bytes(304),
                      bytes(8) + b"\x01" * 43 + bytes(253)],
    "feature_buffer": [bytes(features) + b"\x44\0\0\0\x04\x03", bytes(122),
                       bytes([0xFF]) * 122 + b"\0\x04\0\0\x07\x01"],
    "gain_table": [bytes(gain), bytes(79), bytes(12)],
    "startup_options": [bytes(options), bytes(40), bytes([2]) * 1024],
    "hex_offset": [b"44", b"0044", b"7f", b"1z", b"z1", b"", b"FFFF", b"12345"],
    "integer_text": [b"300", b"-1", b"$FF", b"0xff", b"12 ", b"  +7", b"x80000000",
                     b"2147483648", b"-2147483648", b""],
    # capacity (2 bytes, little-endian), failing call, script length, script, file
    "read_loop": [bytes([122, 0, 0, 3, 1, 7, 0]) + bytes(features),
                  bytes([121, 0, 0, 1, 200]) + bytes(features),
                  bytes([0xD0, 0x01, 3, 2, 64, 64]) + bytes(options),
                  bytes([48, 1, 0, 0]) + new_scheme, bytes([0, 0, 0, 0])],
}

out_dir = sys.argv[1]
for target, seeds in corpus.items():
    folder = os.path.join(out_dir, target)
    os.makedirs(folder, exist_ok=True)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed%02d" % i), "wb") as f:
            f.write(seed)
