#!/usr/bin/env bash
# Start-up, menu, seemtool and text-command benchmarks: installs what they need where it is
# missing, builds the editor, the two baseline windows, the menu benchmark, seemtool and its
# baseline into build/ (or the folder given as the first argument), then prints the figures.
# Further arguments go to bench/startup_process.py (e.g. -n 15). Figures only: the exit status
# does not depend on them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true

# Xvfb and a session bus as on a desktop; libX11 for watching windows being mapped.
# nlohmann's JSON headers, for the reader benchmark's rival reader.
# time(1), for the peak memory of the largest patches.
bash scripts/setup.sh xvfb dbus-daemon libx11-6 python3 libbenchmark-dev nlohmann-json3-dev time
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" --target ferrowyn bare_window qt_main_window menu_bench \
  seemtool plain_hex seemtool_speed json_readers plain_read folder_check

echo "== Process start-up"
python3 bench/startup_process.py --build "$dir" "$@"
echo
echo "== Menu editor at its limit"
# The offscreen platform warns about what it cannot do to a window; nothing else is dropped.
QT_QPA_PLATFORM=offscreen "$dir/bench/menu_bench" 2> >(grep -v "This plugin does not support" >&2)
echo
echo "== seemtool against a plain program"
"$dir/bench/seemtool_speed" "$dir/cli/seemtool" "$dir/bench/plain_hex" tests/cli/golden/0032_0001.seem
echo
echo "== seemtool check over 300 handsets' folders"
"$dir/bench/folder_check" "$dir/cli/seemtool" "$dir/bench/plain_read" tests/cli/golden
echo
echo "== seemtool's text commands on the largest menu"
python3 bench/text_commands.py --build "$dir"
echo
echo "== Reading patches and text forms: RapidJSON against nlohmann, and hostile inputs"
"$dir/bench/json_readers" --seemtool "$dir/cli/seemtool"
echo
echo "== The largest patches and patch sets seemtool takes: time and peak memory"
python3 bench/patch_limits.py --build "$dir"
echo
echo "== What 100 descriptions of kinds add to a seemtool call"
python3 bench/described_kinds.py --build "$dir"
