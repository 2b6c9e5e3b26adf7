#!/usr/bin/env bash
# Starts the editor under a virtual display of a laptop's size (1366x768) with a window manager,
# opens each window with a sample file and saves a PNG of it into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/docs/screenshots
samples=$root/tests/cli/golden
app=$root/build/app/ferrowyn
# A window manager, xdotool and ImageMagick besides what the build needs.
bash scripts/setup.sh openbox xdotool imagemagick xvfb xauth
[ -x "$app" ] || bash scripts/build.sh build
mkdir -p "$out"

if [ -z "${FERROWYN_SCREENSHOT_DISPLAY:-}" ]; then
  # Everything above runs once; the rest again under the virtual display.
  exec xvfb-run -a -s '-screen 0 1366x768x24' env FERROWYN_SCREENSHOT_DISPLAY=1 "$0" "$@"
fi

# The layout preferences of a session of the user's are not the pictures' business.
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -rf "$XDG_CONFIG_HOME"' EXIT
sleep 1

# Waits for a window whose title starts with $1 and saves it, frame included, as $2.png.
capture() {
  local id
  id=$(xdotool search --sync --onlyvisible --name "^$1" | head -n 1)
  sleep 0.5
  import -window "$id" -frame "$out/$2.png"
  echo "wrote docs/screenshots/$2.png"
}

# Runs the editor with the given files, lets `steps` act, and ends it.
session() {
  local steps=$1
  shift
  "$app" "$@" >/dev/null 2>&1 &
  local pid=$!
  xdotool search --sync --onlyvisible --name '^Ferrowyn by Brannock' >/dev/null
  sleep 0.5
  eval "$steps"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

session 'capture "Ferrowyn by Brannock" main'
session 'capture "0032_0001 Seem Editor" feature-editor
         xdotool key --clearmodifiers alt+t m
         capture "Modify bit setting" bit-dialog' "$samples/0032_0001.seem"
session 'capture "004a_0001 Seem Editor" startup-options' "$samples/004a_0001.seem"
session 'capture "Customize Outer LCD" outer-display-text' "$samples/0061_0001.seem"
session 'capture "Gain Table Editor" gain-table' "$samples/gain_table.bin"
# Every entry in view: the first selected and its branch opened.
session 'xdotool key --clearmodifiers Down asterisk
         capture "Menu Editor" menu-editor' "$samples/mma_ucp"
# The scheme editor, then with two edits in its Changes panel: a letter added to the style
# name, which shows its control codes as stand-ins, and the first colour stepped with the
# arrow key.
session 'capture "Color Scheme Editor" colour-scheme-editor
         xdotool key --clearmodifiers ctrl+d End exclam Tab Tab Down
         capture "Color Scheme Editor" colour-scheme-changes' "$samples/spcolor.sch"
session 'xdotool key --clearmodifiers ctrl+g
         capture "Custom \"General\"" category-name
         xdotool search --name "^Ferrowyn by Brannock" windowactivate --sync
         xdotool key --clearmodifiers alt+a
         capture "About Ferrowyn" about'
# A record described in a file (the example of docs/record-kinds.md) in the window made from
# its description, and Record Kinds listing it beside the built-in kinds.
mkdir -p "$XDG_CONFIG_HOME/ferrowyn/kinds"
sed -n '/R"(/,/)";/p' "$root/tests/formats/ringer_kind.h" | sed '1s/.*R"(//; $d' \
  > "$XDG_CONFIG_HOME/ferrowyn/kinds/ringer.toml"
ringer=$(mktemp -d)/0123_0001.seem
printf '\x33\x33\x33\x33\x84\x03\x01\x33Alice\0\0\0\0\0\0\0\x33\x33\x33\x33' > "$ringer"
session 'capture "Ringer Settings" described-kind
         xdotool search --name "^Ferrowyn by Brannock" windowactivate --sync
         xdotool key --clearmodifiers alt+f k
         capture "Record Kinds" record-kinds' "$ringer"
