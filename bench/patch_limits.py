#!/usr/bin/env python3
"""Times seemtool on the largest patches and patch sets it takes, and measures their memory.

Each input is at most 64 MiB, the most seemtool reads of a patch: a set naming 100,000 files
and one of 64 MiB (every name distinct, so that the check for names given twice runs over
all of them), a patch of 900,000 bit and byte changes to the largest menu file, a patch whose
64 MiB of changes come before its "kind", and the patch renaming every entry of that menu.
Each command runs in a process of its own; the figures are its wall-clock time and its peak
resident memory, as time(1) reports them, and its exit status, which for the sets is 1: their files are not in
the folder, which is found once the whole set has been read and checked.

The files lie on a RAM disk where there is one (/dev/shm), so that what is measured is
seemtool's work, not the disk's. Figures only: the exit status does not depend on them.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

LIMIT = 64 * 1024 * 1024


def menu_file(records):
    data = bytearray(b"HEADER0123")
    for k in range(records):
        record = bytearray(22)
        record[0] = k & 0xFF
        record[1] = 255
        name = ("Entry %d" % k).encode()
        record[6:6 + len(name)] = name
        data += record
    return bytes(data)


def run(command, folder):
    # Measured by time(1), a small process of its own: a child forked from this script would
    # count the inputs this script holds in its peak.
    report = os.path.join(folder, "time.txt")
    result = subprocess.run(["/usr/bin/time", "-o", report, "-f", "%e %M"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(report) as figures:
        wall, peak = figures.read().split()[-2:]
    return float(wall), int(peak) / 1024, result.returncode


def write(path, text):
    with open(path, "w") as out:
        out.write(text)
    return os.path.getsize(path)


def set_of_names(count, changes_each):
    entries = []
    change = ('{"key": "earpiece-volume", "field": "Earpiece Volume", "offset": 13, '
              '"bit": null, "before": 3, "after": 4}')
    for n in range(count):
        entries.append('{"name": "file%07d.bin", "kind": "gain", "changes": [%s]}'
                       % (n, ", ".join([change] * changes_each)))
    return '{"files": [' + ",\n".join(entries) + '], "only_in_a": [], "only_in_b": []}'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder")
    args = parser.parse_args()
    seemtool = os.path.join(args.build, "cli", "seemtool")
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(dir=base) as folder:
        handset = os.path.join(folder, "handset")
        os.mkdir(handset)
        gain = bytearray([4] * 90)
        gain[13] = 3
        with open(os.path.join(handset, "gain_table.bin"), "wb") as out:
            out.write(gain)
        records = (100000 - 10) // 22
        menu = menu_file(records)
        menu_path = os.path.join(folder, "mma_ucp")
        with open(menu_path, "wb") as out:
            out.write(menu)

        cases = []
        path = os.path.join(folder, "names.json")
        cases.append(("set naming 100,000 files", write(path, set_of_names(100000, 0)),
                      [seemtool, "apply", handset, path, "-o", handset]))
        # As many entries of ten changes each as 64 MiB holds.
        each = len(set_of_names(1, 10)) + 2
        path = os.path.join(folder, "set64.json")
        cases.append(("set of 64 MiB (entries of 10 changes)",
                      write(path, set_of_names((LIMIT - 100) // each, 10)),
                      [seemtool, "apply", handset, path, "-o", handset]))

        # Every bit of every byte, then every byte again: 900,000 changes, nearly the most a
        # patch of a menu holds.
        changes = []
        for offset in range(len(menu)):
            byte = menu[offset]
            for bit in range(8):
                old = (byte >> bit) & 1
                changes.append('{"key": null, "offset": %d, "bit": %d, "before": %d, "after": %d}'
                               % (offset, bit, old, 1 - old))
        for offset in range(len(menu)):
            changes.append('{"key": null, "offset": %d, "bit": null, "before": %d, "after": %d}'
                           % (offset, menu[offset], menu[offset] ^ 0xFF))
        path = os.path.join(folder, "bits.json")
        size = write(path, '{"kind": "menu", "changes": [' + ",\n".join(changes) + "]}")
        copy = os.path.join(folder, "bits_mma_ucp")
        shutil.copy(menu_path, copy)
        cases.append(("patch of %d bit and byte changes" % len(changes), size,
                      [seemtool, "apply", copy, path, "-o", copy, "--kind", "menu"]))

        change = '{"key": "earpiece-volume", "before": 3, "after": 4}'
        count = (LIMIT - 100) // (len(change) + 2)
        path = os.path.join(folder, "before_kind.json")
        size = write(path, '{"changes": [' + ", ".join([change] * count) + '], "kind": "gain"}')
        cases.append(("64 MiB of changes before \"kind\"", size,
                      [seemtool, "apply", os.path.join(handset, "gain_table.bin"), path, "-o",
                       os.path.join(folder, "out.bin")]))

        renamed = bytearray(menu)
        for k in range(records):
            at = 10 + 22 * k + 6
            name = ("Renamed %d" % k).encode()[:15]
            renamed[at:at + 16] = name + bytes(16 - len(name))
        renamed_path = os.path.join(folder, "renamed")
        with open(renamed_path, "wb") as out:
            out.write(renamed)
        path = os.path.join(folder, "renames.json")
        with open(path, "w") as out:
            subprocess.run([seemtool, "diff", "menu", menu_path, renamed_path, "--json"],
                           stdout=out, check=False)
        copy = os.path.join(folder, "renamed_mma_ucp")
        shutil.copy(menu_path, copy)
        cases.append(("patch renaming %d menu entries" % records, os.path.getsize(path),
                      [seemtool, "apply", copy, path, "-o", copy]))

        print("%-40s %9s %9s %10s %5s" % ("input", "MiB", "seconds", "peak MiB", "exit"))
        for name, size, command in cases:
            wall, peak, code = run(command, folder)
            print("%-40s %9.1f %9.2f %10.1f %5d" % (name, size / 1048576, wall, peak, code))


if __name__ == "__main__":
    sys.exit(main())
