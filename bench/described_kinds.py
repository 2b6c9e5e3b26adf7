#!/usr/bin/env python3
"""Times what descriptions of kinds add to a seemtool call.

Writes 100 descriptions, each of a kind of its own with four fields (as the example in
docs/record-kinds.md), then twenty, of every sort, into a configuration folder, and runs
commands N times with that folder and N times with one that holds only the description the
command needs (none, for a built-in kind), alternating; prints the median wall-clock time of
each and their difference:
`seemtool gain FILE`, a command of a built-in kind, which reads no description;
`seemtool show gain_table.bin`, the same file through the command of every kind;
`seemtool show 1000_0001.seem`, a file of the first described kind, which reads them all.

Figures only: the exit status does not depend on them.
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time


def description(n, fields):
    lines = ['kind = "record-%d"' % n, 'title = "Record %d"' % n,
             'files = ["%04x_0001.seem"]' % (0x1000 + n), "size = 64", ""]
    for k in range(fields):
        lines.append("[[field]]")
        lines.append('key = "field-%d"' % k)
        lines.append('label = "Field %d"' % k)
        sort = k % 4
        if sort == 0:
            lines += ['type = "switch"', "byte = 0x%02X" % k, "bit = %d" % (k % 8)]
        elif sort == 1:
            lines += ['type = "number"', "byte = 0x%02X" % k, "min = 0", "max = 9"]
        elif sort == 2:
            lines += ['type = "choice"', "byte = 0x%02X" % k,
                      'values = { 0 = "Off", 1 = "Low", 2 = "High" }']
        else:
            lines += ['type = "text"', "byte = 0x%02X" % (32 + k), "length = 1",
                      'group = "Names"']
        lines.append("")
    return "\n".join(lines)


def run(command, config):
    environment = dict(os.environ, XDG_CONFIG_HOME=config, XDG_DATA_DIRS="/nonexistent")
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=environment, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("-n", type=int, default=40, help="runs of each")
    args = parser.parse_args()
    seemtool = os.path.join(args.build, "cli", "seemtool")
    gain = os.path.join(os.path.dirname(__file__), "..", "tests", "cli", "golden",
                        "gain_table.bin")
    with tempfile.TemporaryDirectory() as files:
        described = os.path.join(files, "1000_0001.seem")
        with open(described, "wb") as out:
            out.write(bytes(64))
        for fields in (4, 20):
            with tempfile.TemporaryDirectory() as many, \
                    tempfile.TemporaryDirectory() as one, \
                    tempfile.TemporaryDirectory() as none:
                for config, count in ((many, 100), (one, 1)):
                    folder = os.path.join(config, "ferrowyn", "kinds")
                    os.makedirs(folder)
                    for n in range(count):
                        with open(os.path.join(folder, "record-%03d.toml" % n), "w") as out:
                            out.write(description(n, fields))
                listed = subprocess.run([seemtool, "kinds"], capture_output=True, text=True,
                                        env=dict(os.environ, XDG_CONFIG_HOME=many,
                                                 XDG_DATA_DIRS="/nonexistent"),
                                        check=True)
                taken = sum(1 for line in listed.stdout.splitlines()
                            if line.startswith("record-"))
                print("%d descriptions of %d fields taken; medians of %d runs"
                      % (taken, fields, args.n))
                for name, command, base in (
                        ("gain FILE", [seemtool, "gain", gain], none),
                        ("show gain_table.bin", [seemtool, "show", gain], none),
                        ("show 1000_0001.seem", [seemtool, "show", described], one)):
                    with_kinds, without = [], []
                    for _ in range(args.n):
                        with_kinds.append(run(command, many))
                        without.append(run(command, base))
                    a = statistics.median(without) * 1000
                    b = statistics.median(with_kinds) * 1000
                    print("  %-22s  alone %6.2f ms   with 100 %6.2f ms  (+%.2f ms)"
                          % (name, a, b, b - a))


if __name__ == "__main__":
    main()
