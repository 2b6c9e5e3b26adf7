#!/usr/bin/env bash
# Usage: check_install.sh CMAKE BUILD_DIR PREFIX APP_ID
# Each validator whose tool is missing is skipped with the reason; scripts/setup.sh installs
# them all, so on a set-up machine every check runs.
set -uo pipefail
cmake=$1 build=$2 prefix=$3 id=$4
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $1 not found ($2; bash scripts/setup.sh installs it)"; }
have() { command -v "$1" >/dev/null 2>&1; }

rm -rf "$prefix"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  echo "FAIL: cmake --install"
  exit 1
fi

share=$prefix/share
expected=(
  bin/ferrowyn bin/seemtool
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/mime/packages/$id.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/ferrowyn.1.gz share/man/man1/seemtool.1.gz
  share/doc/ferrowyn/copyright share/doc/ferrowyn/changelog.Debian.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for program in ferrowyn seemtool; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

# A PNG in the NxN folder must be N by N pixels: width and height are big-endian words at 16.
for size in 16 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || continue
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "$png is not ${size}x${size} ($dims)"
done

# The installed editor answers as a command-line program without a display: help and version
# on stdout with 0, a usage error on stderr with 2 and nothing on stdout.
bare=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
version=$("${bare[@]}" "$prefix/bin/ferrowyn" --version)
[ $? -eq 0 ] && [ "$version" = "ferrowyn 1.0" ] || fail "ferrowyn --version gave '$version'"
help=$("${bare[@]}" "$prefix/bin/ferrowyn" --help)
[ $? -eq 0 ] && [[ "$help" == "Usage: ferrowyn [options] [FILE...]"* ]] ||
  fail "ferrowyn --help gave '$help'"
for case in "--bogus|Unknown option 'bogus'" \
            $'caf\xe9/gain_table.bin|the path "caf\\xE9/gain_table.bin" is not valid UTF-8'; do
  argument=${case%%|*} expected=${case#*|}
  out=$("${bare[@]}" "$prefix/bin/ferrowyn" "$argument" 2>"$prefix.err")
  status=$?
  [ $status -eq 2 ] && [ -z "$out" ] && grep -qF "$expected" "$prefix.err" ||
    fail "ferrowyn with '$argument' gave $status, '$out', '$(cat "$prefix.err")'"
done
"$prefix/bin/seemtool" --help >/dev/null || fail "seemtool --help failed"
if "$prefix/bin/seemtool" --help | grep -q -- --version; then
  "$prefix/bin/seemtool" --version | grep -q "1\.0" || fail "seemtool --version does not say 1.0"
fi

# The pieces name each other: the entry's icon and types, the metadata's launchable.
desktop=$share/applications/$id.desktop
if [ -f "$desktop" ]; then
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ "$icon" = "$id" ] || fail "desktop entry names icon '$icon', not $id"
  grep -q '^Exec=ferrowyn' "$desktop" || fail "desktop entry does not run ferrowyn"
  for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
    grep -q "mime-type type=\"$type\"" "$share/mime/packages/$id.xml" ||
      fail "desktop entry type $type is not defined in the MIME package"
  done
fi
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$share/metainfo/$id.metainfo.xml" || fail "metadata does not launch $id.desktop"

if have desktop-file-validate; then
  desktop-file-validate "$desktop" && echo "ran: desktop-file-validate" || fail "desktop-file-validate"
else
  skip desktop-file-validate "desktop-file-utils"
fi

if have appstreamcli; then
  appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" && echo "ran: appstreamcli" ||
    fail "appstreamcli validate"
else
  skip appstreamcli "appstream"
fi

# The install brought the prefix's caches up to date, so the desktop sees the new types,
# entry and icon at once.
for tool_cache in "update-mime-database:mime/mime.cache" \
                  "update-desktop-database:applications/mimeinfo.cache" \
                  "gtk-update-icon-cache:icons/hicolor/icon-theme.cache"; do
  tool=${tool_cache%%:*} cache=$share/${tool_cache#*:}
  if have "$tool"; then
    [ -f "$cache" ] || fail "the install did not run $tool: no $cache"
  else
    echo "SKIP: $tool not found; the install leaves its cache alone"
  fi
done
if [ -f "$share/applications/mimeinfo.cache" ]; then
  grep -q "^application/x-ferrowyn-seem=.*$id.desktop" "$share/applications/mimeinfo.cache" ||
    fail "mimeinfo.cache does not offer $id.desktop for its types"
fi

# The handset's file names resolve to the editor's types, the fixed names above *.bin; a
# .seem record no editor owns is not claimed.
if have update-mime-database; then
  data=$prefix.mime-check mime=$prefix.mime-check/mime
  rm -rf "$data" && mkdir -p "$mime/packages"
  cp "$share/mime/packages/$id.xml" "$mime/packages/"
  output=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=$data update-mime-database "$mime" 2>&1) ||
    fail "update-mime-database: $output"
  [ -z "$output" ] || fail "update-mime-database warns: $output"
  for pair in "application/x-ferrowyn-seem:0032_0001.seem" \
              "application/x-ferrowyn-seem:004a_0001.seem" \
              "application/x-ferrowyn-seem:0061_0001.seem" \
              "application/x-ferrowyn-seem:0062_0001.seem" \
              "application/x-ferrowyn-gain-table:gain_table.bin" \
              "application/x-ferrowyn-menu:mma_ucp" \
              "application/x-ferrowyn-colour-scheme:spcolor.sch"; do
    grep -qF ":$pair" "$mime/globs2" || fail "no glob $pair in the MIME database"
  done
  grep "x-ferrowyn" "$mime/globs2" | grep -q '[*?[]' && fail "a ferrowyn type claims a pattern"
  echo "ran: update-mime-database"
else
  skip update-mime-database "shared-mime-info"
fi

if have man; then
  for page in "$share"/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ $? -eq 0 ] && [ -z "$warnings" ] || fail "man --warnings -l $page: $warnings"
  done
  echo "ran: man --warnings"
else
  skip man "man-db"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install into $prefix checked"
