#!/usr/bin/env python3
"""Times seemtool's text commands on the largest menu file against reading it as JSON.

Writes a 100,000-byte mma_ucp (4,545 records) and a patch that renames every entry (what
`seemtool diff menu A B --json` prints), then runs, alternating, `seemtool menu FILE --json`,
`seemtool apply COPY PATCH -o COPY` and `seemtool export FILE`, each N times, and prints the
median wall-clock and CPU time of each and their ratios to `menu --json`. The files lie in a
folder on a RAM disk where there is one (/dev/shm), so that the save's sync to disk, which
no command can do without, does not hide the work of the commands themselves.

Figures only: the exit status does not depend on them.
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def menu_file(records):
    data = bytearray(b"HEADER0123")
    for k in range(records):
        record = bytearray(22)
        record[0] = k & 0xFF
        record[1] = 255 if k == 0 or k >= 255 else (k * 7) % k
        name = ("Entry %d" % k).encode()
        record[6:6 + len(name)] = name
        data += record
    return bytes(data)


def run(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if result.returncode not in (0, 4):
        sys.exit("%s failed with %d" % (" ".join(command), result.returncode))
    return wall, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("-n", type=int, default=15, help="runs of each command")
    args = parser.parse_args()
    seemtool = os.path.join(args.build, "cli", "seemtool")
    base = "/dev/shm" if os.path.isdir("/dev/shm") else None
    with tempfile.TemporaryDirectory(dir=base) as folder:
        file = os.path.join(folder, "mma_ucp")
        renamed = os.path.join(folder, "renamed")
        records = (100000 - 10) // 22
        original = menu_file(records)
        with open(file, "wb") as out:
            out.write(original)
        new = bytearray(original)
        for k in range(records):
            name = ("Renamed %d" % k).encode()[:15]
            new[10 + 22 * k + 6:10 + 22 * k + 22] = name + bytes(16 - len(name))
        with open(renamed, "wb") as out:
            out.write(new)
        patch = os.path.join(folder, "patch.json")
        with open(patch, "wb") as out:
            subprocess.run([seemtool, "diff", "menu", file, renamed, "--json"], stdout=out)
        copy = os.path.join(folder, "copy", "mma_ucp")
        os.mkdir(os.path.dirname(copy))

        cases = {
            "menu --json": lambda: run([seemtool, "menu", file, "--json"]),
            "apply": lambda: run([seemtool, "apply", copy, patch, "-o", copy]),
            "export": lambda: run([seemtool, "export", file]),
        }
        times = {name: [] for name in cases}
        for _ in range(args.n + 1):  # the first round warms the caches and is dropped
            for name, case in cases.items():
                shutil.copyfile(file, copy)
                times[name].append(case())
        base_wall = statistics.median(w for w, _ in times["menu --json"][1:])
        base_cpu = statistics.median(c for _, c in times["menu --json"][1:])
        print("%d records, a %d-byte patch renaming every one; medians of %d runs"
              % (records, os.path.getsize(patch), args.n))
        for name in cases:
            wall = statistics.median(w for w, _ in times[name][1:])
            cpu = statistics.median(c for _, c in times[name][1:])
            print("  %-12s %6.1f ms wall (%.2f x)  %6.1f ms CPU (%.2f x)"
                  % (name, wall * 1e3, wall / base_wall, cpu * 1e3, cpu / base_cpu))


if __name__ == "__main__":
    main()
